// Stopping a batch of worker processes on SIGINT, SIGTERM or SIGHUP: the parent does not
// end at once but passes the signal to its workers and waits for them, so that each removes
// the temporary of the save it may be in the middle of before the program is over.
#pragma once

#include <sys/types.h>

namespace plexidune::convert {

class DeferredStop {
 public:
  // From here on the three signals are only noted.
  DeferredStop();
  DeferredStop(const DeferredStop&) = delete;
  DeferredStop& operator=(const DeferredStop&) = delete;
  ~DeferredStop();

  // The signal noted, or 0.
  int caught() const;
  // In a new worker: the signals act as they did before, and the worker ends with its
  // parent, however the parent ends.
  void restoreInWorker() const;
  // Once the workers are gone: the program ends as the signal would have ended it.
  [[noreturn]] void endAsSignalled() const;
};

}  // namespace plexidune::convert

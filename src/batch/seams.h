// Points where the batch's tests step into its processes, to make happen at a chosen moment
// what the system otherwise does only by chance (a save that fails before its run has
// ended, a flusher that dies with saves in hand). The program sets none: a test sets them
// before it starts a batch, and the batch's processes, forked from it, inherit them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace plexidune::batch {

struct Seams {
  // In the flusher, as it takes a job's save: a reason fails the save without finishing it
  // (it leaves nothing behind).
  std::function<std::optional<std::string>(std::size_t job)> failSave;
  // In the flusher, once it has answered a save it did not take.
  std::function<void()> answered;
  // In the flusher, when it has finished `count` saves and has not yet answered for them.
  std::function<void(std::size_t count)> finished;
  // In a worker, before it sends a job's closing.
  std::function<void(std::size_t job)> beforeClosing;
};
inline Seams seams;

}  // namespace plexidune::batch

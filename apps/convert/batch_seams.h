// Points where the converter's tests step into a batch's processes, to make happen at a
// chosen moment what the system otherwise does only by chance (a save that fails before
// its run has ended, a flusher that dies with saves in hand). The program itself sets none:
// a test program that runs the converter's main sets them before it, and the processes of
// the batch, forked from it, inherit them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace plexidune::convert {

struct BatchSeams {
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
inline BatchSeams batchSeams;

}  // namespace plexidune::convert

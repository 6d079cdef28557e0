// A save handed from a worker to the flusher: a record "job, temporary, target" through a
// local socket that keeps records apart, with the save's unnamed file (when it has one)
// passed along, so that the receiver gets a hold of the file of its own.
#pragma once

#include <cstddef>
#include <string>

namespace plexidune::batch {

std::string saveRecord(std::size_t job, const std::string& temporary, const std::string& target);

// False when the record could not be sent whole (the flusher is gone, or the system would
// not pass the file on).
bool sendSave(int socket, const std::string& record, int file);

struct ReceivedSave {
  enum class State { Record, NoneYet, Ended } state = State::NoneYet;
  std::string job, temporary, target;  // as sent
  int file = -1;  // the passed file, now the receiver's to close; -1 when none came
  // Why the record cannot be finished, or null.
  const char* refused = nullptr;
};

// The next record, if one is waiting; Ended once no sender is left.
ReceivedSave receiveSave(int socket);

}  // namespace plexidune::batch

// The save's record, sent and received.
#include "batch/save_record.h"

#include <limits.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "batch/frame.h"

namespace plexidune::batch {

std::string saveRecord(std::size_t job, const std::string& temporary, const std::string& target) {
  return std::to_string(job) + '\0' + temporary + '\0' + target;
}

bool sendSave(int socket, const std::string& record, int file) {
  iovec part{const_cast<char*>(record.data()), record.size()};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  if (file >= 0) {
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* passed = CMSG_FIRSTHDR(&message);
    passed->cmsg_level = SOL_SOCKET;
    passed->cmsg_type = SCM_RIGHTS;
    passed->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(passed), &file, sizeof file);
  }
  ssize_t sent;
  while ((sent = ::sendmsg(socket, &message, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
  }
  return sent == static_cast<ssize_t>(record.size());
}

ReceivedSave receiveSave(int socket) {
  ReceivedSave out;
  std::vector<char> record(2 * PATH_MAX + 64);
  iovec part{record.data(), record.size()};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  // MSG_TRUNC: the length of the whole record, should it not fit.
  const ssize_t n = ::recvmsg(socket, &message, MSG_DONTWAIT | MSG_TRUNC | MSG_CMSG_CLOEXEC);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
    out.state = ReceivedSave::State::Ended;
  if (n <= 0) return out;
  out.state = ReceivedSave::State::Record;
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
    if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS &&
        c->cmsg_len >= CMSG_LEN(sizeof(int)))
      std::memcpy(&out.file, CMSG_DATA(c), sizeof out.file);
  const auto kept = std::min(static_cast<std::size_t>(n), record.size());
  const auto parts = fields(std::string_view(record.data(), kept));
  out.job = parts[0];
  if (parts.size() == 3) {
    out.temporary = parts[1];
    out.target = parts[2];
  }
  if (kept < static_cast<std::size_t>(n) || parts.size() != 3)
    out.refused = "its name is too long";  // never the case for names the system accepts
  else if (message.msg_flags & MSG_CTRUNC)
    out.refused = "too many files are open";  // the file could not be passed on
  else if (out.file < 0 && out.temporary.empty())
    out.refused = "the save was interrupted";
  return out;
}

}  // namespace plexidune::batch

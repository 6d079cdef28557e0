// Reading a presentation's bytes over POSIX calls: the file is opened read-only and
// without a lock, and only a plain file is read, since a pipe or a device may never end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "office/powerpoint/file_reading.h"
#include "office/powerpoint/powerpoint_errors.h"
#include "platform/automation/text.h"

namespace plexidune::powerpoint {

using automation::utf16;
using automation::utf8;

namespace {

std::u16string reasonForErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return kNoSuchFile;
    case EACCES:
    case EPERM:
      return u"you do not have permission to read the file.";
    case EISDIR:
      return u"it is a folder, not a file.";
    default:
      return u"the file cannot be read (" + utf16(std::strerror(error)) + u").";
  }
}

// Closes the descriptor however the reading ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::vector<std::byte> readWholeFile(const std::u16string& fileName) {
  const std::string path = utf8(fileName);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) throw couldNotOpen(fileName, reasonForErrno(errno));
  if (S_ISDIR(info.st_mode)) throw couldNotOpen(fileName, reasonForErrno(EISDIR));
  // A pipe or a device would block or never end; a presentation is always a plain file.
  if (!S_ISREG(info.st_mode))
    throw couldNotOpen(fileName, u"it is not a file but a device or a pipe.");

  // Read-only and without any lock, so another program may hold it open or write it.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) throw couldNotOpen(fileName, reasonForErrno(errno));
  if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
    throw couldNotOpen(fileName, reasonForErrno(errno ? errno : EISDIR));

  // The size only guides the first allocation; the loop reads whatever is really there.
  std::vector<std::byte> bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::byte chunk[1 << 16];
  for (;;) {
    ssize_t got = ::read(file.fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw couldNotOpen(fileName, reasonForErrno(errno));
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return bytes;
}

std::tm localTimeNow() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

}  // namespace plexidune::powerpoint

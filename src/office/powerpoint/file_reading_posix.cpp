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
    case ENAMETOOLONG:
      return u"the path is longer than the system allows.";
    default:
      return u"the file cannot be read (" + utf16(std::strerror(error)) + u").";
  }
}

constexpr char16_t kNotAFile[] = u"it is not a file but a device or a pipe.";

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::u16string& fileName) : fileName_(fileName), handle_(-1) {
  const std::string path = automation::pathBytes(fileName);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) throw couldNotOpen(fileName, reasonForErrno(errno));
  if (S_ISDIR(info.st_mode)) throw couldNotOpen(fileName, reasonForErrno(EISDIR));
  // A pipe or a device would block or never end; a presentation is always a plain file.
  if (!S_ISREG(info.st_mode)) throw couldNotOpen(fileName, kNotAFile);

  // Without waiting, should a pipe have taken the file's place since.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) throw couldNotOpen(fileName, reasonForErrno(errno));
  handle_ = fd;
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    throw couldNotOpen(fileName, reasonForErrno(error));
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    throw couldNotOpen(fileName, S_ISDIR(info.st_mode) ? reasonForErrno(EISDIR) : kNotAFile);
  }
  size_ = static_cast<std::uint64_t>(info.st_size);
}

ReadOnlyFile::~ReadOnlyFile() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

std::size_t ReadOnlyFile::readAt(std::byte* into, std::size_t count, std::uint64_t offset) {
  std::size_t done = 0;
  while (done < count) {
    ssize_t got = ::pread(static_cast<int>(handle_), into + done, count - done,
                          static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw couldNotOpen(fileName_, reasonForErrno(errno));
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::tm localTimeNow() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

}  // namespace plexidune::powerpoint

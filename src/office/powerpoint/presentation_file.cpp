// Reading the file, and putting the reader's refusals into a user's words.
#include "office/powerpoint/presentation_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "formats/ppt/presentation_reader.h"
#include "office/powerpoint/powerpoint_errors.h"
#include "platform/automation/text.h"

namespace plexidune::powerpoint {

namespace ppt = formats::ppt;
using automation::utf16;
using automation::utf8;

namespace {

std::u16string reasonForErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return u"the file does not exist.";
    case EACCES:
    case EPERM:
      return u"you do not have permission to read the file.";
    case EISDIR:
      return u"it is a folder, not a file.";
    default:
      return u"the file cannot be read (" + utf16(std::strerror(error)) + u").";
  }
}

// Leaves the bytes of a buffer unset when it grows: the read fills them.
template <typename T>
struct UninitializedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  template <typename U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

using FileBytes = std::vector<std::byte, UninitializedAllocator<std::byte>>;

// Closes the descriptor however the reading ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

FileBytes readWholeFile(const std::u16string& fileName) {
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

  // The size only guides the first allocation; the loop reads whatever is really there,
  // straight into the buffer, which grows while the file turns out longer.
  FileBytes bytes(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
    ssize_t got = ::read(file.fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw couldNotOpen(fileName, reasonForErrno(errno));
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

ppt::ReadOptions now() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  ppt::ReadOptions options;
  options.year = local.tm_year + 1900;
  options.month = local.tm_mon + 1;
  options.day = local.tm_mday;
  options.hour = local.tm_hour;
  options.minute = local.tm_min;
  options.second = local.tm_sec;
  return options;
}

std::u16string reasonForRefusal(const formats::Error& error) {
  switch (static_cast<ppt::Refusal>(error.code)) {
    case ppt::Refusal::NotCompoundFile:
      return u"the file is not a PowerPoint 97-2003 presentation.";
    case ppt::Refusal::ZipContainer:
      return u"the file is not a PowerPoint 97-2003 presentation but a zip package, such as a "
             u"PowerPoint 2007 or later presentation (.pptx) renamed to .ppt.";
    case ppt::Refusal::NoPowerPointStream:
      return u"the file is not a PowerPoint 97-2003 presentation (it holds no presentation; it "
             u"may be another Office document).";
    case ppt::Refusal::Encrypted:
      return u"the file is password-protected.";
    case ppt::Refusal::OldFormat:
      return u"the file was saved by PowerPoint 95 or an older version, whose format cannot be "
             u"read; save it as a PowerPoint 97-2003 presentation first.";
    case ppt::Refusal::Damaged:
    default: {
      // The reader's own words say what is damaged and where; they may already begin so.
      std::u16string detail = utf16(error.message);
      if (detail.starts_with(u"the file is damaged")) return detail + u".";
      return u"the file is damaged (" + detail + u").";
    }
  }
}

std::u16string absolutePath(const std::u16string& fileName) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(std::filesystem::path(utf8(fileName)), ec);
  return ec ? fileName : utf16(absolute.lexically_normal().string());
}

}  // namespace

std::shared_ptr<OpenPresentation> openPresentationFile(const std::u16string& fileName) {
  if (fileName.empty()) throw couldNotOpen(fileName, reasonForErrno(ENOENT));
  FileBytes bytes = readWholeFile(fileName);
  auto model = ppt::readPresentation(formats::Bytes(bytes), now());
  if (!model) throw couldNotOpen(fileName, reasonForRefusal(model.error()));
  return makeOpenPresentation(std::move(model).value(), absolutePath(fileName));
}

}  // namespace plexidune::powerpoint

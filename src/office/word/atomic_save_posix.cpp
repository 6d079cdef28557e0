// The atomic save over POSIX calls: O_EXCL for a temporary no one else holds, fsync before
// the rename so a crash cannot leave a renamed but empty file, and an unlink of the
// temporary on every path that does not reach the rename.
#include "office/word/atomic_save.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace plexidune::word {

namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

SaveFailure failure(int error, const std::string& what, const fs::path& folder) {
  switch (error) {
    case EACCES:
    case EPERM:
      return {SaveFailure::Kind::PermissionDenied,
              "permission to write in the folder " + quoted(folder) + " was denied"};
    case EROFS:
      return {SaveFailure::Kind::PermissionDenied,
              "the folder " + quoted(folder) + " is on a read-only disk"};
    case ENOSPC:
    case EDQUOT:
      return {SaveFailure::Kind::SystemError, "the disk is full"};
    case EFBIG:
      return {SaveFailure::Kind::SystemError, "the file is larger than the system allows"};
    case ENAMETOOLONG:
      return {SaveFailure::Kind::BadName, "the file name is too long"};
    case ENOENT:
      return {SaveFailure::Kind::BadName, "the folder " + quoted(folder) + " does not exist"};
    case ENOTDIR:
      return {SaveFailure::Kind::BadName, "a part of the path is not a folder"};
    case EISDIR:
      return {SaveFailure::Kind::BadName, "it is a folder"};
    default:
      return {SaveFailure::Kind::SystemError, what + " failed: " + std::strerror(error)};
  }
}

// A name beside the target that no other save is using: the process id and a per-process
// count tell concurrent saves apart, the random part guards against a stale leftover.
fs::path temporaryBeside(const fs::path& target) {
  static unsigned counter = 0;
  static std::mt19937_64 random{std::random_device{}()};
  char name[64];
  std::snprintf(name, sizeof name, ".~save-%ld-%u-%08llx.tmp", static_cast<long>(getpid()),
                counter++, static_cast<unsigned long long>(random() & 0xFFFFFFFFu));
  return target.parent_path() / name;
}

bool writeAll(int fd, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::optional<SaveFailure> saveAtomically(const fs::path& target,
                                          std::span<const std::byte> bytes) {
  std::error_code ec;
  if (target.empty() || !target.has_filename()) {
    if (fs::is_directory(fs::status(target, ec)))
      return SaveFailure{SaveFailure::Kind::BadName, "it is a folder"};
    return SaveFailure{SaveFailure::Kind::BadName, "the path ends without a file name"};
  }
  fs::path folder = target.parent_path();
  auto folderStatus = fs::status(folder, ec);
  if (!fs::exists(folderStatus))
    return SaveFailure{SaveFailure::Kind::BadName,
                       "the folder " + quoted(folder) + " does not exist"};
  if (!fs::is_directory(folderStatus))
    return SaveFailure{SaveFailure::Kind::BadName, quoted(folder) + " is not a folder"};
  if (fs::is_directory(fs::status(target, ec)))
    return SaveFailure{SaveFailure::Kind::BadName, "it is a folder"};
  // Replacing by rename would get past a file's own read-only mark, which Word respects.
  if (fs::exists(fs::symlink_status(target, ec)) && ::access(target.c_str(), W_OK) != 0 &&
      errno == EACCES)
    return SaveFailure{SaveFailure::Kind::PermissionDenied, "the file is read-only"};

  fs::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = temporaryBeside(target);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return failure(errno, "creating the file", folder);
  }
  if (fd < 0) return SaveFailure{SaveFailure::Kind::SystemError, "no temporary name was free"};

  auto abandon = [&](int error, const char* what) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    return failure(error, what, folder);
  };
  if (!writeAll(fd, bytes)) return abandon(errno, "writing");
  if (saveWaits.flushing) saveWaits.flushing();
  if (::fsync(fd) != 0) return abandon(errno, "flushing to disk");
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return abandon(errno, "closing");
  if (::rename(temporary.c_str(), target.c_str()) != 0) return abandon(errno, "renaming");

  // The rename itself is durable only once the folder is flushed; the file is already
  // whole under its new name, so a failure here is not the save's failure.
  if (saveWaits.flushFolderLater) {
    saveWaits.flushFolderLater(folder);
    return std::nullopt;
  }
  int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return std::nullopt;
}

}  // namespace plexidune::word

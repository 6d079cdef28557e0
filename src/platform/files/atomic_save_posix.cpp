// The atomic save over POSIX calls: O_EXCL for a temporary no one else holds, fsync before
// the rename so a crash cannot leave a renamed but empty file, and an unlink of the
// temporary on every path that does not reach the rename, a terminating signal included.
// A save handed to a host is written to an unnamed file (O_TMPFILE) instead, which takes its
// name only once its bytes are on the disk, and which the system removes by itself should
// the save end any other way.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <new>
#include <random>
#include <set>
#include <system_error>
#include <thread>

#include "platform/files/atomic_save.h"
#include "platform/files/save_seams.h"
#include "platform/scripting/new_file_permissions.h"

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
    case ELOOP:
      return {SaveFailure::Kind::BadName, "the path has too many symbolic links"};
    default:
      return {SaveFailure::Kind::SystemError, what + " failed: " + std::strerror(error)};
  }
}

// A path can be too long as a whole while each of its names is short enough.
SaveFailure pathTooLong() {
  return {SaveFailure::Kind::BadName, "the path is longer than the system allows"};
}

// The part of a temporary's name that says whose it is: the document's own name, shortened
// (the same way every time) when the whole would be longer than a name may be.
std::string documentPart(const std::string& name) {
  constexpr std::size_t kLongest = 200;
  if (name.size() <= kLongest) return name;
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
  char tail[24];
  std::snprintf(tail, sizeof tail, "~%016llx", static_cast<unsigned long long>(hash));
  return name.substr(0, kLongest - 17) + tail;
}

// Temporaries are hidden and named after their document and the process that made them,
// ".~talk.ppt.Plexidune.doc.1234-9f0c33aa.tmp". Whether one is a leftover is told by its
// lock, not its name (see holdAsOurs).
std::string temporaryPrefix(const fs::path& target) {
  return ".~" + documentPart(target.filename().string()) + ".";
}

fs::path temporaryBeside(const fs::path& target) {
  static std::mt19937_64 random{std::random_device{}()};
  char tail[48];
  std::snprintf(tail, sizeof tail, "%ld-%08llx.tmp", static_cast<long>(getpid()),
                static_cast<unsigned long long>(random() & 0xFFFFFFFFu));
  return target.parent_path() / (temporaryPrefix(target) + tail);
}

// A lock on the whole file, held by the open file (not the process): it goes with the file
// when the file is handed to another process, and the system lets it go once every
// descriptor of that file is closed, however its holder ended (on NFS the server's lock
// manager keeps it, for the processes of every machine). A save holds one on its temporary
// as long as the save lives, so that another process never takes it for a leftover.
bool lockWhole(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Locks a temporary just made under `name` and checks that the name is still its own (a
// process that cleaned the folder in between may have removed it). A system that keeps no
// locks cannot tell leftovers either, and removes none: the temporary is ours then too.
bool holdAsOurs(int fd, const fs::path& name) {
  if (!lockWhole(fd) && errno != EINVAL && errno != ENOLCK && errno != EOPNOTSUPP) return false;
  struct stat mine {
  }, named{};
  return ::fstat(fd, &mine) == 0 && ::lstat(name.c_str(), &named) == 0 &&
         mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

// Removes what earlier saves in the folder left when their process was killed outright
// (SIGKILL, a crash, a power cut). Only files of this user that no living save holds: the
// temporary of a save still running anywhere (a process of another PID namespace, another
// machine, or one that has handed its save on) is locked, and never touched. A process
// looks at each folder once, at its first save there: a batch of many documents in one
// folder would otherwise read the whole folder again for every one of them.
void removeLeftovers(const fs::path& target) {
  static std::set<std::string> cleaned;
  const std::string folder = target.parent_path().string();
  if (!cleaned.insert(folder).second) return;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (!name.starts_with(".~") || !name.ends_with(".tmp")) continue;
    struct stat info {};
    if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
    const int fd = ::openat(::dirfd(dir), entry->d_name,
                            O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    // Locked by no one, and still the file under that name: its save is gone.
    struct stat opened {};
    if (lockWhole(fd) && ::fstat(fd, &opened) == 0 && opened.st_dev == info.st_dev &&
        opened.st_ino == info.st_ino)
      ::unlinkat(::dirfd(dir), entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

// Whether the file's own mode lets this user write it, as Windows' read-only mark would:
// by the permission class the user falls in, and for the superuser by any write bit at all.
// (access() would answer yes to the superuser for every file.)
bool writableByMode(const struct stat& info) {
  const uid_t user = ::geteuid();
  if (user == 0) return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  if (info.st_uid == user) return (info.st_mode & S_IWUSR) != 0;
  bool inGroup = info.st_gid == ::getegid();
  if (!inGroup) {
    gid_t groups[NGROUPS_MAX];
    const int count = ::getgroups(NGROUPS_MAX, groups);
    for (int i = 0; i < count && !inGroup; ++i) inGroup = groups[i] == info.st_gid;
  }
  return (info.st_mode & (inGroup ? S_IWGRP : S_IWOTH)) != 0;
}

// The earlier document's permissions and, where the system lets us, its owner and group:
// replacing a document must not widen who may read it. A group that cannot be kept gets no
// permissions, since the new group is one the document never had. The earlier file may be
// another's, planted where the document goes: it never makes the document more open than
// the presentation it is made from, nor gives it to an owner or group that the presentation
// keeps out.
void takeOverPermissions(int fd, const struct stat& earlier) {
  mode_t mode = earlier.st_mode & 0777;
  uid_t owner = earlier.st_uid;
  gid_t group = earlier.st_gid;
  if (const auto deck = scripting::NewFilesNoMoreOpenThan::current()) {
    const bool everyoneReads = (deck->mode & S_IROTH) != 0;
    if (owner != deck->owner && owner != ::geteuid() && !everyoneReads) owner = ::geteuid();
    const bool sameGroup = group == deck->group;
    if (!sameGroup && !everyoneReads) group = ::getegid();
    // The group gets what the presentation gives its own group, or its others when the
    // group is not the presentation's; the others what it gives its others.
    const mode_t groupAllowed = sameGroup ? (deck->mode & S_IRWXG) : (deck->mode & S_IRWXO) << 3;
    mode &= S_IRWXU | groupAllowed | (deck->mode & S_IRWXO);
  }
  struct stat now {};
  if (::fstat(fd, &now) == 0 && (now.st_uid != owner || now.st_gid != group)) {
    if (::fchown(fd, owner, group) != 0 && ::fchown(fd, static_cast<uid_t>(-1), group) != 0)
      mode &= ~static_cast<mode_t>(S_IRWXG);
  }
  ::fchmod(fd, mode);
}

// The temporary being written, for a terminating signal to remove before the program ends.
// Only async-signal-safe calls touch these from the handler.
constexpr int kTerminatingSignals[] = {SIGINT, SIGTERM, SIGHUP};
char pendingTemporary[PATH_MAX];
volatile sig_atomic_t havePendingTemporary = 0;
// Set once a signal has removed the temporary, for a program whose own handler goes on.
volatile sig_atomic_t removedBySignal = 0;
struct sigaction previousActions[std::size(kTerminatingSignals)];
bool replaced[std::size(kTerminatingSignals)];

extern "C" void removeTemporaryThenEnd(int signal) {
  const int saved = errno;
  if (havePendingTemporary) {
    ::unlink(pendingTemporary);
    removedBySignal = 1;
  }
  havePendingTemporary = 0;
  // Hand the signal back to whoever had it (the default ends the program); it is delivered
  // again as soon as this handler returns. Never back to this handler itself (a signal that
  // came while the guard was being set up): raised again, it would come straight back here,
  // for ever.
  for (std::size_t i = 0; i < std::size(kTerminatingSignals); ++i)
    if (kTerminatingSignals[i] == signal) {
      struct sigaction back {};
      back.sa_handler = SIG_DFL;
      if (replaced[i] && previousActions[i].sa_handler != removeTemporaryThenEnd)
        back = previousActions[i];
      ::sigaction(signal, &back, nullptr);
      replaced[i] = false;
    }
  ::raise(signal);
  errno = saved;
}

// While it lives, SIGINT, SIGTERM and SIGHUP remove the temporary first. A signal the
// program ignores (nohup's SIGHUP) stays ignored.
class TemporaryGuard {
 public:
  explicit TemporaryGuard(const fs::path& temporary) {
    const std::string& name = temporary.native();
    if (name.size() >= sizeof pendingTemporary) return;  // too long to be created anyway
    std::memcpy(pendingTemporary, name.c_str(), name.size() + 1);
    removedBySignal = 0;
    havePendingTemporary = 1;
    struct sigaction action {};
    action.sa_handler = removeTemporaryThenEnd;
    sigemptyset(&action.sa_mask);
    for (int s : kTerminatingSignals) sigaddset(&action.sa_mask, s);
    for (std::size_t i = 0; i < std::size(kTerminatingSignals); ++i) {
      struct sigaction previous {};
      ::sigaction(kTerminatingSignals[i], nullptr, &previous);
      if (previous.sa_handler == SIG_IGN) continue;
      previousActions[i] = previous;
      // Marked before the handler is in place, so that a signal in between finds what to
      // hand itself back to.
      replaced[i] = true;
      if (::sigaction(kTerminatingSignals[i], &action, nullptr) != 0) replaced[i] = false;
    }
  }
  TemporaryGuard(const TemporaryGuard&) = delete;
  TemporaryGuard& operator=(const TemporaryGuard&) = delete;
  // Once the temporary is renamed or removed.
  ~TemporaryGuard() {
    for (std::size_t i = 0; i < std::size(kTerminatingSignals); ++i)
      if (replaced[i]) {
        ::sigaction(kTerminatingSignals[i], &previousActions[i], nullptr);
        replaced[i] = false;
      }
    havePendingTemporary = 0;
  }
};

// Only for the tests of an interrupted save: their seam holds the save, whole but not yet
// renamed, for that many milliseconds.
void pauseForTests() {
  const long ms = files::saveSeams.holdBeforeNamingMs.load();
  if (ms <= 0) return;
  timespec left{ms / 1000, (ms % 1000) * 1000000};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR && !removedBySignal) {
  }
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

// Writes what `contents` makes; false, with errno set, when any of it could not be written
// (or the memory to make it ran out).
bool writeAll(int fd, const FileContents& contents) {
  bool written = true;
  int error = 0;
  try {
    contents([&](std::span<const std::byte> bytes) {
      if (written && !writeAll(fd, bytes)) {
        written = false;
        error = errno;
      }
    });
  } catch (const std::bad_alloc&) {
    written = false;
    error = ENOMEM;
  }
  errno = error;
  return written;
}

// Whether an unnamed file can be given a name here: through its entry in /proc, which any
// user may link (the other way, linkat's AT_EMPTY_PATH, needs a privilege).
bool unnamedFilesCanBeNamed() {
  static const bool can = ::access("/proc/self/fd", X_OK) == 0;
  return can;
}

std::string linkablePath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A save into an unnamed file, for a host that finishes it: its bytes, and the file handed
// over; a host that declines leaves it to be finished here.
std::optional<SaveFailure> saveUnnamed(int fd, const fs::path& target,
                                       const std::optional<struct stat>& earlier,
                                       const FileContents& contents, const SaveWaits& waits) {
  if (earlier) takeOverPermissions(fd, *earlier);
  if (!writeAll(fd, contents)) {
    const int error = errno;
    ::close(fd);
    return failure(error, "writing", target.parent_path());
  }
  // Its bytes start on their way to the disk now, from this process, so that the host's
  // flush has only to wait for them.
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  pauseForTests();
  const HandedOverSave save{{}, target, fd};
  if (waits.finishLater(save)) {
    ::close(fd);
    return std::nullopt;
  }
  return finishSaves({save})[0];
}

}  // namespace

std::optional<SaveFailure> saveAtomically(const fs::path& target, std::span<const std::byte> bytes,
                                          const SaveWaits& waits) {
  return saveAtomically(
      target, [bytes](const auto& put) { put(bytes); }, waits);
}

std::optional<SaveFailure> saveAtomically(const fs::path& target, const FileContents& contents,
                                          const SaveWaits& waits) {
  struct stat info {};
  if (target.empty() || !target.has_filename()) {
    if (::stat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
      return SaveFailure{SaveFailure::Kind::BadName, "it is a folder"};
    return SaveFailure{SaveFailure::Kind::BadName, "the path ends without a file name"};
  }
  const fs::path folder = target.parent_path();
  if (target.native().size() >= PATH_MAX) return pathTooLong();
  if (::stat(folder.c_str(), &info) != 0) {
    if (errno == ENAMETOOLONG) return pathTooLong();
    if (errno == ENOENT)
      return SaveFailure{SaveFailure::Kind::BadName,
                         "the folder " + quoted(folder) + " does not exist"};
    return failure(errno, "reading the folder", folder);
  }
  if (!S_ISDIR(info.st_mode))
    return SaveFailure{SaveFailure::Kind::BadName, quoted(folder) + " is not a folder"};

  std::optional<struct stat> earlier;
  struct stat existing {};
  // The name itself, not what a symbolic link there leads to: the rename replaces a link
  // and never writes through it, and the file it leads to lends the document nothing.
  if (::lstat(target.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return SaveFailure{SaveFailure::Kind::BadName, "it is a folder"};
    // Replacing by rename would get past a file's own read-only mark, which Word respects.
    if (!S_ISLNK(existing.st_mode) && !writableByMode(existing))
      return SaveFailure{SaveFailure::Kind::PermissionDenied, "the file is read-only"};
    if (S_ISREG(existing.st_mode)) earlier = existing;
  } else if (errno == ENAMETOOLONG) {
    return failure(ENAMETOOLONG, "", folder);
  }

  removeLeftovers(target);

  if (waits.finishLater && unnamedFilesCanBeNamed()) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) return saveUnnamed(fd, target, earlier, contents, waits);
    // A system or a disk that makes no unnamed files: a named temporary, then.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOSYS)
      return failure(errno, "creating the file", folder);
  }

  fs::path temporary;
  int fd = -1;
  std::optional<TemporaryGuard> guard;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = temporaryBeside(target);
    // Guarded before it exists, so that no moment is left between its creation and the
    // guard; removing a name not yet created does no harm.
    guard.reset();
    guard.emplace(temporary);
    // Created as any new file of this user (the umask applies); a replaced document's
    // permissions are taken over below.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return failure(errno, "creating the file", folder);
    if (fd >= 0 && !holdAsOurs(fd, temporary)) {
      ::close(fd);  // another process took it for a leftover: a new name
      fd = -1;
    }
  }
  if (fd < 0) return SaveFailure{SaveFailure::Kind::SystemError, "no temporary name was free"};

  const SaveFailure interrupted{SaveFailure::Kind::SystemError,
                                "the save was interrupted by a signal"};
  auto abandon = [&](int error, const char* what) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    return removedBySignal ? interrupted : failure(error, what, folder);
  };
  if (earlier) takeOverPermissions(fd, *earlier);
  if (!writeAll(fd, contents)) return abandon(errno, "writing");
  if (waits.finishLater) {
    // The bytes reach the disk with those of other saves, in the host's time. The file goes
    // with the save, and its lock with it.
    pauseForTests();
    if (removedBySignal) return abandon(0, "");
    // Handed over before the guard goes: a signal in between removes a temporary that the
    // host then finds missing, and reports that save failed.
    if (waits.finishLater(HandedOverSave{temporary, target, -1, fd})) {
      ::close(fd);
      guard.reset();
      return std::nullopt;
    }
  }
  if (::fsync(fd) != 0) return abandon(errno, "flushing to disk");
  pauseForTests();
  // A handler of the program's own that let it go on: the temporary is gone, and with it
  // this save.
  if (removedBySignal) return abandon(0, "");
  // Still open, and so still locked, while it is renamed: closed before, it would look like
  // a leftover to another process cleaning the folder.
  if (::rename(temporary.c_str(), target.c_str()) != 0) return abandon(errno, "renaming");
  guard.reset();
  ::close(fd);  // its bytes are on the disk already: nothing is left for the close to write

  // The rename itself is durable only once the folder is flushed; the file is already
  // whole under its new name, so a failure here is not the save's failure.
  flushFolder(folder);
  return std::nullopt;
}

void flushFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

namespace {

// Flushes one save's bytes to the disk.
std::optional<SaveFailure> flushFile(const HandedOverSave& save) {
  if (save.file >= 0) {
    if (::fsync(save.file) == 0) return std::nullopt;
    return failure(errno, "flushing to disk", save.target.parent_path());
  }
  const fs::path& temporary = save.temporary;
  const SaveFailure interrupted{SaveFailure::Kind::SystemError, "the save was interrupted"};
  const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ELOOP) return interrupted;
    return failure(errno, "flushing to disk", temporary.parent_path());
  }
  // Only the file the save wrote: not whatever may have taken its name since.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return interrupted;
  }
  const int flushed = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  if (flushed != 0) return failure(error, "flushing to disk", temporary.parent_path());
  return std::nullopt;
}

// Flushes the whole disk a save is on.
bool flushDiskOf(const HandedOverSave& save) {
  if (save.file >= 0) return ::syncfs(save.file) == 0;
  const int fd = ::open(save.temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool flushed = ::syncfs(fd) == 0;
  ::close(fd);
  return flushed;
}

// Runs work(i) for every i below count, side by side on up to 32 threads: a disk serves
// flushes that wait together at once.
void sideBySide(std::size_t count, const std::function<void(std::size_t)>& work) {
  std::atomic<std::size_t> next{0};
  const auto some = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < count;) work(i);
  };
  std::vector<std::jthread> helpers;
  const std::size_t wanted = std::min<std::size_t>(count, 32);
  for (std::size_t t = 1; t < wanted; ++t) {
    try {
      helpers.emplace_back(some);
    } catch (const std::system_error&) {
      break;  // fewer helpers: the rest is done here
    }
  }
  some();
}

// Gives an unnamed file its document's name: at once when nothing has that name, else under
// a temporary name beside it, which then replaces what is there in one rename.
std::optional<SaveFailure> nameUnnamed(const HandedOverSave& save) {
  const fs::path folder = save.target.parent_path();
  const std::string self = linkablePath(save.file);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, save.target.c_str(), AT_SYMLINK_FOLLOW) == 0)
    return std::nullopt;
  if (errno != EEXIST) return failure(errno, "naming", folder);
  // The file is named a temporary until it replaces the document: locked, so that no other
  // process takes that temporary for a leftover.
  lockWhole(save.file);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path temporary = temporaryBeside(save.target);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      return failure(errno, "naming", folder);
    }
    if (::rename(temporary.c_str(), save.target.c_str()) == 0) return std::nullopt;
    const int error = errno;
    ::unlink(temporary.c_str());
    return failure(error, "renaming", folder);
  }
  return SaveFailure{SaveFailure::Kind::SystemError, "no temporary name was free"};
}

// How many bytes written by any program the system holds that have not reached a disk:
// the most a flush of a whole disk can have to wait for.
std::uint64_t unwrittenBytes() {
  std::FILE* info = std::fopen("/proc/meminfo", "re");
  if (!info) return UINT64_MAX;
  char line[128];
  unsigned long long kilobytes = 0;
  bool found = false;
  while (!found && std::fgets(line, sizeof line, info))
    found = std::sscanf(line, "Dirty: %llu kB", &kilobytes) == 1;
  std::fclose(info);
  return found ? kilobytes * 1024 : UINT64_MAX;
}

// Several temporaries on one disk, while the system holds little else unwritten: one flush
// of the whole disk makes them all durable at the cost of about one file's flush. False when
// that does not apply or fails; each file is then flushed on its own, which also says whose
// bytes failed. (With much else unwritten, a whole disk's flush would wait for other
// programs' writes.)
bool flushTogether(const std::vector<HandedOverSave>& saves,
                   std::vector<std::optional<SaveFailure>>& results) {
  constexpr std::uint64_t kLittleElse = std::uint64_t{4} << 20;
  if (saves.size() < 2) return false;
  const auto statOf = [](const HandedOverSave& save, struct stat& info) {
    return save.file >= 0 ? ::fstat(save.file, &info) == 0
                          : ::lstat(save.temporary.c_str(), &info) == 0;
  };
  struct stat first {};
  if (!statOf(saves.front(), first)) return false;
  std::uint64_t ours = 0;
  for (const auto& save : saves) {
    struct stat info {};
    if (!statOf(save, info) || info.st_dev != first.st_dev) return false;
    ours += static_cast<std::uint64_t>(info.st_size);
  }
  const std::uint64_t unwritten = unwrittenBytes();
  if (unwritten > ours && unwritten - ours > kLittleElse) return false;
  if (!flushDiskOf(saves.front())) return false;
  // Only the files the saves wrote: not whatever may have taken a name since.
  for (std::size_t i = 0; i < saves.size(); ++i) {
    if (saves[i].file >= 0) continue;  // nothing can take the place of an unnamed file
    struct stat info {};
    if (::lstat(saves[i].temporary.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
      results[i] = SaveFailure{SaveFailure::Kind::SystemError, "the save was interrupted"};
  }
  return true;
}

}  // namespace

std::vector<std::optional<SaveFailure>> finishSaves(const std::vector<HandedOverSave>& saves) {
  std::vector<std::optional<SaveFailure>> results(saves.size());
  const bool together = flushTogether(saves, results);
  if (!together) sideBySide(saves.size(), [&](std::size_t i) { results[i] = flushFile(saves[i]); });
  std::set<fs::path> folders;
  std::vector<int> named;  // the unnamed files that have their names now
  for (std::size_t i = 0; i < saves.size(); ++i) {
    const HandedOverSave& save = saves[i];
    const fs::path folder = save.target.parent_path();
    if (!results[i]) {
      if (save.file >= 0)
        results[i] = nameUnnamed(save);
      else if (::rename(save.temporary.c_str(), save.target.c_str()) != 0)
        results[i] = failure(errno, "renaming", folder);
    }
    if (results[i] && save.file < 0) ::unlink(save.temporary.c_str());
    if (results[i]) continue;
    folders.insert(folder);
    if (save.file >= 0) named.push_back(save.file);
  }
  // A name given to an unnamed file changed the file as well (its count of names), and a
  // flush of its folder need not write that: the files are flushed again, or, where they
  // were flushed together, the disk once more with their folders. The documents are whole
  // under their names already, so a failure here is not the saves' failure.
  if (!named.empty() && together && ::syncfs(named.front()) == 0) {
    folders.clear();
  } else if (!named.empty()) {
    sideBySide(named.size(), [&](std::size_t i) { ::fsync(named[i]); });
  }
  for (const fs::path& folder : folders) flushFolder(folder);
  for (const HandedOverSave& save : saves) {
    if (save.file >= 0) ::close(save.file);
    if (save.held >= 0) ::close(save.held);  // its lock goes: the temporary is gone
  }
  return results;
}

}  // namespace plexidune::word

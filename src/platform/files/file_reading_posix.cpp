// Reading a presentation's bytes over POSIX calls: the file is opened read-only and
// without a lock, and only a plain file is read, since a pipe or a device may never end.
// It is read through a mapping where one can be made: reading it into memory of our own
// cost a page fault and a copy for each page, which was most of the time a large deck
// took.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/automation/text.h"
#include "platform/files/file_reading.h"

namespace plexidune::files {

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

// The files mapped now. A page of one that lies past the file's end, since another program
// shortened it, faults with SIGBUS; the handler puts a page of zeros in its place, so that
// the reading goes on as a read past the end would. A page the system could not read (a
// failing disk) faults the same way: it reads as zeros too, and the file's reading then
// fails as a read that failed would. Slots, since the handler reads them.
constexpr std::size_t kMappingSlots = 64;
struct MappingSlot {
  std::atomic<std::uintptr_t> start{0};
  std::atomic<std::size_t> size{0};
  std::atomic<int> fd{-1};
  std::atomic<bool> failed{false};  // a page inside the file could not be read
};
MappingSlot mappings[kMappingSlots];
struct sigaction previousBusError;
std::uintptr_t pageSize = 4096;  // the system's, taken before the handler is set

extern "C" void zeroWhereTheFileEnded(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (MappingSlot& slot : mappings) {
    const std::uintptr_t start = slot.start.load(std::memory_order_acquire);
    if (start == 0 || address - start >= slot.size.load(std::memory_order_acquire)) continue;
    struct stat now {};
    if (::fstat(slot.fd.load(), &now) != 0 ||
        address - start < static_cast<std::uintptr_t>(now.st_size))
      slot.failed.store(true);
    void* at = reinterpret_cast<void*>(address & ~(pageSize - 1));
    const bool zeroed = ::mmap(at, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
                               0) != MAP_FAILED;
    errno = savedErrno;
    if (zeroed) return;  // the read is made again, of zeros
    break;
  }
  // Not ours: whatever the program had before takes it, as the fault comes again on return.
  if (previousBusError.sa_flags & SA_SIGINFO) {
    previousBusError.sa_sigaction(signal, info, context);
    return;
  }
  if (previousBusError.sa_handler != SIG_DFL && previousBusError.sa_handler != SIG_IGN) {
    previousBusError.sa_handler(signal);
    return;
  }
  ::signal(SIGBUS, SIG_DFL);
}

std::mutex claiming;  // the slots, between threads that map files

bool handleBusErrors() {
  static std::once_flag once;
  static bool installed = false;
  std::call_once(once, [] {
    if (const long page = ::sysconf(_SC_PAGESIZE); page > 0)
      pageSize = static_cast<std::uintptr_t>(page);
    struct sigaction action {};
    action.sa_sigaction = zeroWhereTheFileEnded;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    installed = ::sigaction(SIGBUS, &action, &previousBusError) == 0;
  });
  return installed;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::u16string& fileName, ReadingFailure onFailure)
    : fileName_(fileName), fail_(onFailure), handle_(-1) {
  const std::string path = automation::pathBytes(fileName);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) fail(reasonForErrno(errno));
  if (S_ISDIR(info.st_mode)) fail(reasonForErrno(EISDIR));
  // A pipe or a device would block or never end; a presentation is always a plain file.
  if (!S_ISREG(info.st_mode)) fail(kNotAFile);

  // Without waiting, should a pipe have taken the file's place since.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) fail(reasonForErrno(errno));
  handle_ = fd;
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    fail(reasonForErrno(error));
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    fail(S_ISDIR(info.st_mode) ? reasonForErrno(EISDIR) : kNotAFile);
  }
  size_ = static_cast<std::uint64_t>(info.st_size);
}

void ReadOnlyFile::fail(std::u16string_view reason) const {
  fail_(fileName_, reason);
  std::abort();  // the failure throws; it never comes back here
}

ReadOnlyFile::~ReadOnlyFile() {
  if (mapped_) {
    {
      const std::lock_guard lock(claiming);
      for (MappingSlot& slot : mappings)
        if (slot.start.load() == reinterpret_cast<std::uintptr_t>(mapped_)) {
          slot.start.store(0, std::memory_order_release);
          slot.size.store(0, std::memory_order_release);
        }
    }
    ::munmap(mapped_, mappedSize_);
  }
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

void ReadOnlyFile::checkMappedReading() {
  if (!mapped_) return;
  bool failed = false;
  {
    const std::lock_guard lock(claiming);
    for (const MappingSlot& slot : mappings)
      if (slot.start.load() == reinterpret_cast<std::uintptr_t>(mapped_)) failed = slot.failed;
  }
  if (failed) fail(reasonForErrno(EIO));
}

const std::byte* ReadOnlyFile::map(std::size_t count) {
  if (mapped_) return count <= mappedSize_ ? static_cast<const std::byte*>(mapped_) : nullptr;
  if (count == 0 || !handleBusErrors()) return nullptr;
  void* at = ::mmap(nullptr, count, PROT_READ, MAP_PRIVATE, static_cast<int>(handle_), 0);
  if (at == MAP_FAILED) return nullptr;
  const std::lock_guard lock(claiming);
  for (MappingSlot& slot : mappings) {
    if (slot.start.load() != 0) continue;
    slot.size.store(count, std::memory_order_release);
    slot.fd.store(static_cast<int>(handle_), std::memory_order_release);
    slot.failed.store(false, std::memory_order_release);
    slot.start.store(reinterpret_cast<std::uintptr_t>(at), std::memory_order_release);
    mapped_ = at;
    mappedSize_ = count;
    return static_cast<const std::byte*>(at);
  }
  ::munmap(at, count);  // every slot taken: read, then
  return nullptr;
}

std::size_t ReadOnlyFile::readAt(std::byte* into, std::size_t count, std::uint64_t offset) {
  std::size_t done = 0;
  while (done < count) {
    ssize_t got = ::pread(static_cast<int>(handle_), into + done, count - done,
                          static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      fail(reasonForErrno(errno));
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

}  // namespace plexidune::files

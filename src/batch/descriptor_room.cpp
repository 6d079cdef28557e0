// The batch's room in descriptors, from the system's limit and /proc.
#include "batch/descriptor_room.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace plexidune::batch {

std::size_t descriptorLimit() {
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) != 0) return 1024;
  if (files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    ::getrlimit(RLIMIT_NOFILE, &files);
  }
  return static_cast<std::size_t>(std::min<rlim_t>(files.rlim_cur, 1 << 20));
}

std::size_t descriptorsOpen() {
  std::size_t n = 0;
  if (DIR* folder = ::opendir("/proc/self/fd")) {
    while (const dirent* entry = ::readdir(folder))
      if (entry->d_name[0] != '.') ++n;
    ::closedir(folder);
    return n > 0 ? n - 1 : 0;  // not the folder's own
  }
  for (int fd = 0; fd < 1024; ++fd)
    if (::fcntl(fd, F_GETFD) >= 0) ++n;
  return n;
}

std::size_t heldFilesRoom(std::size_t limit, std::size_t open) {
  const std::size_t used = open + kFinishingFiles;
  return limit > used + 1 ? std::min<std::size_t>(limit - used, 65536) : 1;
}

std::size_t workersRoom(std::size_t limit, std::size_t open, std::size_t wanted) {
  const std::size_t used = open + 3 + 8;
  return std::clamp<std::size_t>(limit > used ? (limit - used) / 2 : 1, 1,
                                 std::max<std::size_t>(wanted, 1));
}

void growDescriptorTable(int any, std::size_t count) {
  count = std::min(count, descriptorLimit());
  if (count <= 64) return;  // the size every table starts with
  const int high = ::fcntl(any, F_DUPFD_CLOEXEC, static_cast<int>(count - 1));
  if (high >= 0) ::close(high);
}

}  // namespace plexidune::batch

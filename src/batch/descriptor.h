// An open file descriptor with one owner, which closes it once: when the owner ends, is
// reset, or is given another. A moved-from owner holds none.
#pragma once

#include <utility>

namespace plexidune::batch {

class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

  // Closes the one held, if any, and holds `fd` instead.
  void reset(int fd = -1);
  // Gives the descriptor up without closing it.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

// The two ends of a new pipe (read, write) or of a new pair of connected local sockets of
// `type`, closed on exec; both empty when the system made none (errno says why).
std::pair<Descriptor, Descriptor> makePipe();
std::pair<Descriptor, Descriptor> makeSocketPair(int type);

}  // namespace plexidune::batch

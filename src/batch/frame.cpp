// The frame codec.
#include "batch/frame.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plexidune::batch {

namespace {

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string encodeFrame(char kind, std::string_view payload) {
  std::string frame(5, '\0');
  frame[0] = kind;
  const auto length = static_cast<std::uint32_t>(payload.size());
  std::memcpy(frame.data() + 1, &length, sizeof length);
  frame += payload;
  return frame;
}

bool sendFrame(int fd, char kind, std::string_view payload) {
  const std::string frame = encodeFrame(kind, payload);
  return writeAll(fd, frame.data(), frame.size());
}

std::optional<Frame> FrameReader::next() {
  if (damaged_) return std::nullopt;
  const std::size_t have = bytes_.size() - from_;
  if (have < 5) return std::nullopt;
  std::uint32_t length;
  std::memcpy(&length, bytes_.data() + from_ + 1, sizeof length);
  if (length > mostBytes_) {
    damaged_ = true;
    return std::nullopt;
  }
  if (have - 5 < length) {
    // Wait for the rest; what was taken goes now, so the buffer holds one frame at most.
    bytes_.erase(0, from_);
    from_ = 0;
    return std::nullopt;
  }
  Frame frame{bytes_[from_], bytes_.substr(from_ + 5, length)};
  from_ += 5 + std::size_t{length};
  if (from_ == bytes_.size()) {
    bytes_.clear();
    from_ = 0;
  }
  return frame;
}

std::vector<std::string> fields(std::string_view payload) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t nul; (nul = payload.find('\0', from)) != std::string_view::npos; from = nul + 1)
    out.emplace_back(payload.substr(from, nul - from));
  out.emplace_back(payload.substr(from));
  return out;
}

std::string joinFields(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '\0';
    out += parts[i];
  }
  return out;
}

bool readAll(int fd, char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::read(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace plexidune::batch

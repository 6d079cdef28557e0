// The one bounds-checked way to read untrusted bytes: every read says whether the
// bytes were there, and nothing ever reads past the span it was given.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

namespace plexidune::formats {

using Bytes = std::span<const std::byte>;

class ByteCursor {
 public:
  ByteCursor() = default;
  explicit ByteCursor(Bytes bytes) : bytes_(bytes) {}

  std::size_t position() const { return position_; }
  std::size_t size() const { return bytes_.size(); }
  std::size_t remaining() const { return bytes_.size() - position_; }
  bool atEnd() const { return position_ >= bytes_.size(); }

  // Moves to an absolute offset; false (and no move) when it lies past the end.
  bool seek(std::size_t offset) {
    if (offset > bytes_.size()) return false;
    position_ = offset;
    return true;
  }
  bool skip(std::size_t count) {
    if (count > remaining()) return false;
    position_ += count;
    return true;
  }

  std::optional<std::uint8_t> u8() { return readLittleEndian<std::uint8_t>(); }
  std::optional<std::uint16_t> u16() { return readLittleEndian<std::uint16_t>(); }
  std::optional<std::uint32_t> u32() { return readLittleEndian<std::uint32_t>(); }
  std::optional<std::uint64_t> u64() { return readLittleEndian<std::uint64_t>(); }
  std::optional<std::int16_t> i16() {
    auto v = u16();
    if (!v) return std::nullopt;
    return static_cast<std::int16_t>(*v);
  }
  std::optional<std::int32_t> i32() {
    auto v = u32();
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(*v);
  }

  // A view of the next `count` bytes, without copying them.
  std::optional<Bytes> bytes(std::size_t count) {
    if (count > remaining()) return std::nullopt;
    Bytes view = bytes_.subspan(position_, count);
    position_ += count;
    return view;
  }

  // A cursor over the next `count` bytes; this cursor moves past them.
  std::optional<ByteCursor> sub(std::size_t count) {
    auto view = bytes(count);
    if (!view) return std::nullopt;
    return ByteCursor(*view);
  }

  Bytes all() const { return bytes_; }

 private:
  template <typename T>
  std::optional<T> readLittleEndian() {
    if (sizeof(T) > remaining()) return std::nullopt;
    T value = 0;
    if constexpr (std::endian::native == std::endian::little) {
      // One load of the bytes as they lie, where the machine's order is the file's.
      std::memcpy(&value, bytes_.data() + position_, sizeof(T));
    } else {
      for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<T>(static_cast<T>(bytes_[position_ + i]) << (8 * i));
    }
    position_ += sizeof(T);
    return value;
  }

  Bytes bytes_;
  std::size_t position_ = 0;
};

}  // namespace plexidune::formats

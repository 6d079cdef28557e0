// The one way bytes are put together for a file: little-endian values appended to a growing
// buffer, or stored over bytes laid out earlier, the counterpart of ByteCursor's reads.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace plexidune::formats {

// A byte of a buffer being written: std::byte, or the unsigned char some structures are
// kept in.
template <typename B>
concept OutputByte = std::same_as<B, std::byte> || std::same_as<B, std::uint8_t>;

// Stores the low `width` bytes of `value`, least significant first, at `at`.
template <OutputByte B>
void putLittleEndian(B* at, std::uint64_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) at[i] = static_cast<B>((value >> (8 * i)) & 0xFF);
}

template <OutputByte B, std::unsigned_integral T>
void putLittleEndian(B* at, T value) {
  putLittleEndian(at, std::uint64_t{value}, sizeof(T));
}

// Appends the low `width` bytes of `value`, least significant first. Each byte is pushed
// in place: growing the buffer first would zero-fill bytes only to overwrite them, for
// every value of a file.
template <OutputByte B>
void appendLittleEndian(std::vector<B>& out, std::uint64_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) out.push_back(static_cast<B>((value >> (8 * i)) & 0xFF));
}

template <OutputByte B, std::unsigned_integral T>
void appendLittleEndian(std::vector<B>& out, T value) {
  appendLittleEndian(out, std::uint64_t{value}, sizeof(T));
}

class ByteWriter {
 public:
  ByteWriter() = default;
  // Starts with `size` zero bytes, for a layout whose parts are stored at known offsets.
  explicit ByteWriter(std::size_t size) : bytes_(size) {}

  std::size_t size() const { return bytes_.size(); }
  std::vector<std::byte>& bytes() { return bytes_; }
  std::vector<std::byte> take() { return std::move(bytes_); }
  void reserve(std::size_t n) { bytes_.reserve(n); }

  void u8(std::uint8_t v) { bytes_.push_back(std::byte(v)); }
  void u16(std::uint16_t v) { appendLittleEndian(bytes_, v); }
  void u32(std::uint32_t v) { appendLittleEndian(bytes_, v); }
  void u64(std::uint64_t v) { appendLittleEndian(bytes_, v); }
  void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void append(std::span<const std::byte> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
  void append(std::span<const std::uint8_t> b) {
    const auto* first = reinterpret_cast<const std::byte*>(b.data());
    bytes_.insert(bytes_.end(), first, first + b.size());
  }
  // A document's whole text goes through here: it is laid out in one piece.
  void utf16(std::u16string_view s) {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + 2 * s.size());
    std::byte* out = bytes_.data() + at;
    for (char16_t c : s) {
      putLittleEndian(out, static_cast<std::uint16_t>(c));
      out += 2;
    }
  }
  void zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, std::byte{0}); }
  void padTo(std::size_t alignment) {
    if (std::size_t r = bytes_.size() % alignment) zeros(alignment - r);
  }

  // Overwrites bytes written earlier, once their value is known.
  void patch16(std::size_t at, std::uint16_t v) { putLittleEndian(bytes_.data() + at, v); }
  void patch32(std::size_t at, std::uint32_t v) { putLittleEndian(bytes_.data() + at, v); }
  void patch64(std::size_t at, std::uint64_t v) { putLittleEndian(bytes_.data() + at, v); }

 private:
  std::vector<std::byte> bytes_;
};

}  // namespace plexidune::formats

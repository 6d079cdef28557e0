// Builds a compound file (OLE2, version 3 with 512-byte sectors) from named streams
// and storages, the container every Office 97-2003 document lives in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace plexidune::formats::cfb {

// Writes a stream's bytes into the file being written: `into` is exactly the stream's size,
// and zeros until written.
using StreamFiller = std::function<void(std::span<std::byte> into)>;

// Where a compound file's bytes go as they are written, front to back.
using ByteSink = std::function<void(std::span<const std::byte> bytes)>;

// A stream on its way into the file, written front to back: whatever a writer leaves short
// of the stream's size is zeros, and what would pass its end is dropped.
class StreamOutput {
 public:
  StreamOutput(ByteSink sink, std::size_t size) : sink_(std::move(sink)), size_(size) {}
  std::size_t position() const { return position_; }
  void put(std::span<const std::byte> bytes);
  // Zeros up to `offset` of the stream (nothing when it is already there).
  void padTo(std::size_t offset);

 private:
  ByteSink sink_;
  std::size_t size_;
  std::size_t position_ = 0;
};

// Writes a stream's bytes in order, so that not even the stream is ever held whole.
using StreamWriter = std::function<void(StreamOutput& out)>;

namespace detail {
// A storage or stream as it was added, before the file is laid out.
struct WriterNode {
  std::u16string name;
  bool isStorage = false;
  std::vector<std::byte> data;
  std::vector<std::size_t> children;  // indices into the writer's nodes
  std::size_t size = 0;               // of a stream: data's, or what fill writes
  StreamFiller fill = nullptr;
  StreamWriter writer = nullptr;
};
}  // namespace detail

using Clsid = std::array<std::uint8_t, 16>;

class CompoundFileWriter {
 public:
  // A stream or storage is named by its path from the root: {u"ObjectPool", u"_1"}.
  // Missing storages on the way are created. Names are at most 31 UTF-16 code units;
  // adding the same path twice replaces the earlier stream.
  void addStream(const std::vector<std::u16string>& path, std::vector<std::byte> data);
  // A stream of `size` bytes that `fill` writes straight into the file once write lays it
  // out, so that a large stream is never held beside the file as well. `fill` is called
  // once, from write, and must stay callable until then.
  void addStream(const std::vector<std::u16string>& path, std::size_t size, StreamFiller fill);
  // A stream of `size` bytes that `writer` puts into the file front to back as write reaches
  // it; the file is never held whole in memory when written to a sink.
  void addStream(const std::vector<std::u16string>& path, std::size_t size, StreamWriter writer);
  void addStorage(const std::vector<std::u16string>& path);
  void setRootClsid(const Clsid& clsid) { rootClsid_ = clsid; }

  // The order a compound file keeps sibling names in: shorter first, then by upper-cased
  // UTF-16 code units. Negative, zero or positive, as strcmp.
  static int compareNames(const std::u16string& a, const std::u16string& b);

  // The whole file. Streams under 4096 bytes go to the mini stream, as every writer does.
  std::vector<std::byte> write() const;
  // The same bytes, handed to `sink` front to back in pieces of a bounded size.
  void write(const ByteSink& sink) const;

 private:
  using Node = detail::WriterNode;
  std::size_t findOrAdd(std::size_t parent, const std::u16string& name, bool isStorage);
  std::size_t streamNode(const std::vector<std::u16string>& path);

  std::vector<Node> nodes_{Node{u"Root Entry", true, {}, {}, 0, nullptr, nullptr}};
  Clsid rootClsid_{};
};

}  // namespace plexidune::formats::cfb

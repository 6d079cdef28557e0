// Lays the streams out as sectors: stream data first, then the mini stream, the mini
// FAT, the directory, the FAT and (only for big files) the DIFAT sectors.
#include "formats/cfb/compound_file_writer.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "formats/common/byte_writer.h"

namespace plexidune::formats::cfb {
namespace {

constexpr std::uint32_t kSectorSize = 512;
constexpr std::uint32_t kMiniSectorSize = 64;
constexpr std::uint32_t kMiniStreamCutoff = 4096;
constexpr std::uint32_t kEntriesPerSector = kSectorSize / 128;
constexpr std::uint32_t kIdsPerSector = kSectorSize / 4;
constexpr std::uint32_t kHeaderDifatEntries = 109;

constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

constexpr std::uint8_t kTypeStorage = 1;
constexpr std::uint8_t kTypeStream = 2;
constexpr std::uint8_t kTypeRoot = 5;
constexpr std::uint8_t kRed = 0;
constexpr std::uint8_t kBlack = 1;

std::uint32_t ceilDiv(std::uint64_t a, std::uint64_t b) {
  return static_cast<std::uint32_t>((a + b - 1) / b);
}

char16_t upper(char16_t c) {
  // Names here are ASCII or Latin-1 in practice; this covers both.
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
  return c;
}

// One directory entry as it will be written.
struct Entry {
  std::u16string name;
  std::uint8_t type = 0;
  std::uint8_t color = kBlack;
  std::uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
  std::uint32_t start = kEndOfChain;
  std::uint64_t size = 0;
  const detail::WriterNode* stream = nullptr;
};

// The stream's bytes, from what was added or from its filler, at `into` (e.size bytes).
void putStream(const Entry& e, std::byte* into) {
  const auto size = static_cast<std::size_t>(e.size);
  if (e.stream->writer) {
    std::byte* at = into;
    const ByteSink copy = [&at](std::span<const std::byte> bytes) {
      std::memcpy(at, bytes.data(), bytes.size());
      at += bytes.size();
    };
    StreamOutput out(copy, size);
    e.stream->writer(out);
    out.padTo(size);
  } else if (e.stream->fill) {
    e.stream->fill(std::span<std::byte>(into, size));
  } else {
    std::memcpy(into, e.stream->data.data(), size);
  }
}

// The file's bytes on their way to the sink, gathered into pieces of a bounded size.
class FileOutput {
 public:
  explicit FileOutput(const ByteSink& sink) : sink_(sink) { buffer_.reserve(kPiece); }
  void put(std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
      if (buffer_.empty() && bytes.size() >= kPiece) {
        sink_(bytes);
        return;
      }
      const std::size_t n = std::min(bytes.size(), kPiece - buffer_.size());
      buffer_.insert(buffer_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
      bytes = bytes.subspan(n);
      if (buffer_.size() == kPiece) flush();
    }
  }
  void zeros(std::size_t count) {
    static constexpr std::byte kZeros[kSectorSize] = {};
    for (; count > 0; count -= std::min<std::size_t>(count, kSectorSize))
      put(std::span<const std::byte>(kZeros, std::min<std::size_t>(count, kSectorSize)));
  }
  void flush() {
    if (!buffer_.empty()) sink_(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kPiece = std::size_t{1} << 20;
  const ByteSink& sink_;
  std::vector<std::byte> buffer_;
};

// Makes a balanced binary search tree over sorted siblings. Nodes on the deepest level
// of an incomplete tree are red, all others black, which keeps every path's count of
// black nodes equal.
std::uint32_t buildTree(std::vector<Entry>& entries, const std::vector<std::uint32_t>& sorted,
                        std::size_t lo, std::size_t hi, int depth, int redDepth) {
  if (lo >= hi) return kNoStream;
  std::size_t mid = lo + (hi - lo) / 2;
  std::uint32_t id = sorted[mid];
  entries[id].left = buildTree(entries, sorted, lo, mid, depth + 1, redDepth);
  entries[id].right = buildTree(entries, sorted, mid + 1, hi, depth + 1, redDepth);
  entries[id].color = depth == redDepth ? kRed : kBlack;
  return id;
}

// Directory entries in depth-first order; the siblings of each storage become one tree.
std::vector<Entry> directoryEntries(const std::vector<detail::WriterNode>& nodes) {
  std::vector<Entry> entries;
  std::function<std::uint32_t(std::size_t)> place = [&](std::size_t node) {
    auto id = static_cast<std::uint32_t>(entries.size());
    const detail::WriterNode& n = nodes[node];
    Entry e;
    e.name = n.name;
    e.type = node == 0 ? kTypeRoot : (n.isStorage ? kTypeStorage : kTypeStream);
    if (!n.isStorage) {
      e.size = n.size;
      e.stream = &n;
    }
    entries.push_back(std::move(e));
    if (n.isStorage && !n.children.empty()) {
      std::vector<std::uint32_t> ids;
      for (std::size_t child : n.children) ids.push_back(place(child));
      std::sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) {
        return CompoundFileWriter::compareNames(entries[a].name, entries[b].name) < 0;
      });
      int height = 0, fullDepth = 0;
      while ((std::size_t{1} << height) - 1 < ids.size()) ++height;
      while ((std::size_t{1} << (fullDepth + 1)) - 1 <= ids.size()) ++fullDepth;
      int redDepth = height == fullDepth ? -1 : height - 1;
      entries[id].child = buildTree(entries, ids, 0, ids.size(), 0, redDepth);
    }
    return id;
  };
  place(0);
  return entries;
}

// Where each region of the file begins and how many sectors it takes.
struct Layout {
  std::uint32_t bigSectors = 0;   // streams of kMiniStreamCutoff bytes or more
  std::uint32_t miniSectors = 0;  // mini sectors of the small streams
  std::uint32_t miniStreamSectors = 0, miniFatSectors = 0, dirSectors = 0;
  std::uint32_t fatSectors = 1, difatSectors = 0;

  std::uint32_t miniStreamStart() const { return bigSectors; }
  std::uint32_t miniFatStart() const { return miniStreamStart() + miniStreamSectors; }
  std::uint32_t dirStart() const { return miniFatStart() + miniFatSectors; }
  std::uint32_t fatStart() const { return dirStart() + dirSectors; }
  std::uint32_t difatStart() const { return fatStart() + fatSectors; }
  std::uint32_t totalSectors() const { return difatStart() + difatSectors; }
};

Layout planLayout(const std::vector<Entry>& entries) {
  Layout layout;
  for (const Entry& e : entries) {
    if (e.type != kTypeStream || e.size == 0) continue;
    if (e.size >= kMiniStreamCutoff)
      layout.bigSectors += ceilDiv(e.size, kSectorSize);
    else
      layout.miniSectors += ceilDiv(e.size, kMiniSectorSize);
  }
  layout.miniStreamSectors =
      ceilDiv(std::uint64_t{layout.miniSectors} * kMiniSectorSize, kSectorSize);
  layout.miniFatSectors = ceilDiv(std::uint64_t{layout.miniSectors} * 4, kSectorSize);
  layout.dirSectors = ceilDiv(entries.size(), kEntriesPerSector);
  // The FAT must also cover its own sectors and the DIFAT's, which in turn grow with it.
  const std::uint32_t base = layout.fatStart();
  for (;;) {
    std::uint32_t f =
        ceilDiv(std::uint64_t{base} + layout.fatSectors + layout.difatSectors, kIdsPerSector);
    std::uint32_t d =
        f > kHeaderDifatEntries ? ceilDiv(f - kHeaderDifatEntries, kIdsPerSector - 1) : 0;
    if (f == layout.fatSectors && d == layout.difatSectors) break;
    layout.fatSectors = std::max(f, layout.fatSectors);
    layout.difatSectors = std::max(d, layout.difatSectors);
  }
  return layout;
}

// The file being written: its bytes, and the two allocation tables until they are stored.
class FileImage {
 public:
  // The sectors after the big streams' (the mini stream, its FAT, the directory, the FAT and
  // the DIFAT), which the big streams' bytes need not wait beside.
  explicit FileImage(const Layout& layout)
      : first_(layout.miniStreamStart()),
        out_(std::size_t{kSectorSize} * (layout.totalSectors() - first_)),
        fat_(std::size_t{layout.fatSectors} * kIdsPerSector, kFreeSector),
        miniFat_(std::size_t{layout.miniFatSectors} * kIdsPerSector, kFreeSector) {}

  // The byte offset of one of those sectors in the image.
  std::size_t at(std::uint32_t sector) const {
    return std::size_t{kSectorSize} * (sector - first_);
  }
  std::byte* sector(std::uint32_t s) { return out_.bytes().data() + at(s); }
  ByteWriter& out() { return out_; }
  std::vector<std::uint32_t>& fat() { return fat_; }
  std::vector<std::uint32_t>& miniFat() { return miniFat_; }

  static void chain(std::vector<std::uint32_t>& table, std::uint32_t first, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i)
      table[first + i] = i + 1 == count ? kEndOfChain : first + i + 1;
  }

 private:
  std::uint32_t first_;
  ByteWriter out_;
  std::vector<std::uint32_t> fat_;
  std::vector<std::uint32_t> miniFat_;
};

// Stream data: big streams in sectors, straight to the output, small ones in the mini
// stream, whose chain and mini FAT are stored after it.
void writeStreams(std::vector<Entry>& entries, const Layout& layout, FileImage& image,
                  FileOutput& output) {
  std::uint32_t next = 0, nextMini = 0;
  std::byte* miniStream = image.sector(layout.miniStreamStart());
  const ByteSink toOutput = [&output](std::span<const std::byte> bytes) { output.put(bytes); };
  for (Entry& e : entries) {
    if (e.type != kTypeStream || e.size == 0) continue;
    if (e.size >= kMiniStreamCutoff) {
      std::uint32_t count = ceilDiv(e.size, kSectorSize);
      e.start = next;
      FileImage::chain(image.fat(), next, count);
      const auto size = static_cast<std::size_t>(e.size);
      if (e.stream->writer) {
        StreamOutput out(toOutput, size);
        e.stream->writer(out);
        out.padTo(size);
      } else if (e.stream->fill) {
        std::vector<std::byte> bytes(size);
        e.stream->fill(bytes);
        output.put(bytes);
      } else {
        output.put(std::span<const std::byte>(e.stream->data.data(), size));
      }
      output.zeros(std::size_t{kSectorSize} * count - size);
      next += count;
    } else {
      std::uint32_t count = ceilDiv(e.size, kMiniSectorSize);
      e.start = nextMini;
      FileImage::chain(image.miniFat(), nextMini, count);
      putStream(e, miniStream + std::size_t{kMiniSectorSize} * nextMini);
      nextMini += count;
    }
  }
  if (layout.miniSectors > 0) {
    entries[0].start = layout.miniStreamStart();
    entries[0].size = std::uint64_t{layout.miniSectors} * kMiniSectorSize;
    FileImage::chain(image.fat(), layout.miniStreamStart(), layout.miniStreamSectors);
  }
  FileImage::chain(image.fat(), layout.miniFatStart(), layout.miniFatSectors);
  const std::size_t miniFatAt = image.at(layout.miniFatStart());
  for (std::size_t i = 0; i < image.miniFat().size(); ++i)
    image.out().patch32(miniFatAt + 4 * i, image.miniFat()[i]);
}

void writeDirectory(const std::vector<Entry>& entries, const Layout& layout, const Clsid& rootClsid,
                    FileImage& image) {
  FileImage::chain(image.fat(), layout.dirStart(), layout.dirSectors);
  ByteWriter& out = image.out();
  for (std::uint32_t i = 0; i < layout.dirSectors * kEntriesPerSector; ++i) {
    const std::size_t at = image.at(layout.dirStart()) + 128 * std::size_t{i};
    if (i >= entries.size()) {
      out.patch32(at + 68, kNoStream);
      out.patch32(at + 72, kNoStream);
      out.patch32(at + 76, kNoStream);
      continue;
    }
    const Entry& e = entries[i];
    for (std::size_t c = 0; c < e.name.size(); ++c) out.patch16(at + 2 * c, e.name[c]);
    out.patch16(at + 64, static_cast<std::uint16_t>(2 * (e.name.size() + 1)));
    out.bytes()[at + 66] = std::byte(e.type);
    out.bytes()[at + 67] = std::byte(e.color);
    out.patch32(at + 68, e.left);
    out.patch32(at + 72, e.right);
    out.patch32(at + 76, e.child);
    if (e.type == kTypeRoot) std::memcpy(&out.bytes()[at + 80], rootClsid.data(), rootClsid.size());
    out.patch32(at + 116, e.type == kTypeStorage ? 0 : e.start);
    out.patch64(at + 120, e.size);
  }
}

// The FAT, which now knows every chain, and the DIFAT sectors that list the FAT's sectors
// beyond the header's first 109.
void writeAllocationTables(const Layout& layout, FileImage& image) {
  std::vector<std::uint32_t>& fat = image.fat();
  for (std::uint32_t i = 0; i < layout.fatSectors; ++i) fat[layout.fatStart() + i] = kFatSector;
  for (std::uint32_t i = 0; i < layout.difatSectors; ++i)
    fat[layout.difatStart() + i] = kDifatSector;
  ByteWriter& out = image.out();
  const std::size_t fatAt = image.at(layout.fatStart());
  for (std::size_t i = 0; i < fat.size(); ++i) out.patch32(fatAt + 4 * i, fat[i]);
  for (std::uint32_t d = 0; d < layout.difatSectors; ++d) {
    const std::size_t at = image.at(layout.difatStart() + d);
    for (std::uint32_t k = 0; k < kIdsPerSector - 1; ++k) {
      std::uint32_t fatIndex = kHeaderDifatEntries + d * (kIdsPerSector - 1) + k;
      out.patch32(at + 4 * k,
                  fatIndex < layout.fatSectors ? layout.fatStart() + fatIndex : kFreeSector);
    }
    out.patch32(at + 4 * (kIdsPerSector - 1),
                d + 1 < layout.difatSectors ? layout.difatStart() + d + 1 : kEndOfChain);
  }
}

void writeHeader(const Layout& layout, ByteWriter& out) {
  static constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  for (int i = 0; i < 8; ++i) out.bytes()[i] = std::byte(kSignature[i]);
  out.patch16(24, 0x003E);  // minor version
  out.patch16(26, 0x0003);  // major version: 512-byte sectors
  out.patch16(28, 0xFFFE);  // little-endian
  out.patch16(30, 9);       // sector shift
  out.patch16(32, 6);       // mini sector shift
  out.patch32(44, layout.fatSectors);
  out.patch32(48, layout.dirStart());
  out.patch32(56, kMiniStreamCutoff);
  out.patch32(60, layout.miniFatSectors ? layout.miniFatStart() : kEndOfChain);
  out.patch32(64, layout.miniFatSectors);
  out.patch32(68, layout.difatSectors ? layout.difatStart() : kEndOfChain);
  out.patch32(72, layout.difatSectors);
  for (std::uint32_t i = 0; i < kHeaderDifatEntries; ++i)
    out.patch32(76 + 4 * i, i < layout.fatSectors ? layout.fatStart() + i : kFreeSector);
}

}  // namespace

int CompoundFileWriter::compareNames(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = upper(a[i]), y = upper(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

std::size_t CompoundFileWriter::findOrAdd(std::size_t parent, const std::u16string& fullName,
                                          bool isStorage) {
  const std::u16string name = fullName.substr(0, 31);  // all a directory entry holds
  for (std::size_t child : nodes_[parent].children)
    if (CompoundFileWriter::compareNames(nodes_[child].name, name) == 0) {
      nodes_[child].isStorage = isStorage;
      return child;
    }
  nodes_.push_back(Node{name, isStorage, {}, {}, 0, nullptr, nullptr});
  std::size_t index = nodes_.size() - 1;
  nodes_[parent].children.push_back(index);
  return index;
}

void CompoundFileWriter::addStorage(const std::vector<std::u16string>& path) {
  std::size_t at = 0;
  for (const auto& name : path) at = findOrAdd(at, name, true);
}

// The node of the stream at `path`, with the storages above it made where missing.
std::size_t CompoundFileWriter::streamNode(const std::vector<std::u16string>& path) {
  std::size_t at = 0;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) at = findOrAdd(at, path[i], true);
  return findOrAdd(at, path.back(), false);
}

void CompoundFileWriter::addStream(const std::vector<std::u16string>& path,
                                   std::vector<std::byte> data) {
  if (path.empty()) return;
  const std::size_t at = streamNode(path);
  nodes_[at].size = data.size();
  nodes_[at].data = std::move(data);
  nodes_[at].fill = nullptr;
  nodes_[at].writer = nullptr;
}

void CompoundFileWriter::addStream(const std::vector<std::u16string>& path, std::size_t size,
                                   StreamFiller fill) {
  if (path.empty()) return;
  const std::size_t at = streamNode(path);
  nodes_[at].size = size;
  nodes_[at].data = {};
  nodes_[at].fill = std::move(fill);
  nodes_[at].writer = nullptr;
}

void CompoundFileWriter::addStream(const std::vector<std::u16string>& path, std::size_t size,
                                   StreamWriter writer) {
  if (path.empty()) return;
  const std::size_t at = streamNode(path);
  nodes_[at].size = size;
  nodes_[at].data = {};
  nodes_[at].fill = nullptr;
  nodes_[at].writer = std::move(writer);
}

void StreamOutput::put(std::span<const std::byte> bytes) {
  const std::size_t n = std::min(bytes.size(), size_ - position_);
  if (n == 0) return;
  sink_(bytes.first(n));
  position_ += n;
}

void StreamOutput::padTo(std::size_t offset) {
  static constexpr std::byte kZeros[kSectorSize] = {};
  offset = std::min(offset, size_);
  while (position_ < offset)
    put(std::span<const std::byte>(kZeros, std::min<std::size_t>(offset - position_, kSectorSize)));
}

std::vector<std::byte> CompoundFileWriter::write() const {
  std::vector<std::byte> file;
  write([&file](std::span<const std::byte> bytes) {
    file.insert(file.end(), bytes.begin(), bytes.end());
  });
  return file;
}

void CompoundFileWriter::write(const ByteSink& sink) const {
  std::vector<Entry> entries = directoryEntries(nodes_);
  const Layout layout = planLayout(entries);
  FileOutput output(sink);
  ByteWriter header(kSectorSize);
  writeHeader(layout, header);
  output.put(header.bytes());
  FileImage image(layout);
  writeStreams(entries, layout, image, output);
  writeDirectory(entries, layout, rootClsid_, image);
  writeAllocationTables(layout, image);
  output.put(image.out().bytes());
  output.flush();
}

}  // namespace plexidune::formats::cfb

// Reads an OLE2 compound file held in memory. Every count and offset in the header, the
// allocation tables and the directory is checked against what the file can hold first.
#include "formats/cfb/compound_file_reader.h"

#include <algorithm>
#include <cstring>

#include "formats/cfb/sector_loader.h"

namespace plexidune::formats::cfb {

namespace {

constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kDirectoryEntrySize = 128;
constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

Error damaged(std::string message) {
  return fail("the file is damaged: " + std::move(message),
              static_cast<int>(CompoundFileRefusal::Damaged));
}

// The compound file compares names by their upper-case forms; this covers the scripts that
// stream and storage names are written in in practice.
char16_t upper(char16_t c) {
  if (c >= u'a' && c <= u'z') return c - 0x20;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 &&
      c != 0x17F) {
    bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddPairs ? (c % 2 == 0) : (c % 2 == 1)) return c - 1;
    return c;
  }
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;
  return c;
}

// The sibling trees are ordered by length first, then by upper-cased characters.
int compareNames(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = upper(a[i]), y = upper(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

std::uint32_t readU32(Bytes bytes, std::size_t offset) {
  ByteCursor cursor(bytes);
  if (!cursor.seek(offset)) return kFreeSector;
  return cursor.u32().value_or(kFreeSector);
}

}  // namespace

bool CompoundFileReader::sameName(std::u16string_view a, std::u16string_view b) {
  return compareNames(a, b) == 0;
}

Result<CompoundFileReader> CompoundFileReader::open(Bytes file) { return open(file, nullptr); }

Result<CompoundFileReader> CompoundFileReader::open(SectorLoader& file) {
  PLEXIDUNE_TRY(file.load(0, kHeaderSize));
  return open(file.bytes(), &file);
}

Status CompoundFileReader::need(std::size_t offset, std::size_t count) const {
  if (loader_) return loader_->load(offset, count);
  return Ok{};
}

Result<CompoundFileReader> CompoundFileReader::open(Bytes file, SectorLoader* loader) {
  auto header = readHeader(file);
  if (!header) return header.error();
  // Sectors past the allocation table's reach belong to nothing: the file is read as if it
  // ended there, just as a caller that read only reachableSize bytes sees it.
  const std::uint64_t reachable = reachableBytes(*header);
  if (reachable < file.size()) file = file.first(static_cast<std::size_t>(reachable));

  CompoundFileReader reader;
  reader.file_ = file;
  reader.loader_ = loader;
  reader.sectorShift_ = header->sectorShift;
  reader.miniSectorShift_ = header->miniSectorShift;
  reader.miniCutoff_ = header->miniCutoff;
  const std::size_t sectorSize = std::size_t{1} << header->sectorShift;
  if (file.size() <= sectorSize) return damaged("the compound file holds no sectors");
  reader.sectorCount_ = (file.size() - sectorSize + sectorSize - 1) >> header->sectorShift;

  auto fatSectors = reader.readFatSectorList(*header);
  if (!fatSectors) return fatSectors.error();
  PLEXIDUNE_TRY(reader.readFat(*fatSectors));
  PLEXIDUNE_TRY(reader.readDirectory(*header));
  PLEXIDUNE_TRY(reader.readMiniStream(*header));
  return reader;
}

Result<std::uint64_t> CompoundFileReader::reachableSize(Bytes header) {
  auto checked = readHeader(header);
  if (!checked) return checked.error();
  return reachableBytes(*checked);
}

std::uint64_t CompoundFileReader::reachableBytes(const Header& header) {
  // Each FAT sector describes sectorSize / 4 sectors; the header takes the place of one.
  const std::uint64_t sectors = std::uint64_t{header.fatSectorCount} << (header.sectorShift - 2);
  return (sectors + 1) << header.sectorShift;
}

Result<CompoundFileReader::Header> CompoundFileReader::readHeader(Bytes file) {
  if (file.size() >= 4 && std::memcmp(file.data(), "PK\x03\x04", 4) == 0)
    return fail("this is not a PowerPoint 97-2003 file: it is a ZIP archive",
                static_cast<int>(CompoundFileRefusal::ZipContainer));
  if (file.size() < sizeof kSignature || std::memcmp(file.data(), kSignature, 8) != 0)
    return fail("this is not a compound file (OLE2)",
                static_cast<int>(CompoundFileRefusal::NotCompoundFile));
  if (file.size() < kHeaderSize) return damaged("the compound file header is cut short");

  ByteCursor cursor(file.first(kHeaderSize));
  Header header;
  cursor.seek(0x1A);
  header.majorVersion = *cursor.u16();
  std::uint16_t byteOrder = *cursor.u16();
  header.sectorShift = *cursor.u16();
  header.miniSectorShift = *cursor.u16();
  cursor.seek(0x2C);
  header.fatSectorCount = *cursor.u32();
  header.firstDirectorySector = *cursor.u32();
  cursor.skip(4);  // transaction signature
  header.miniCutoff = *cursor.u32();
  header.firstMiniFatSector = *cursor.u32();
  header.miniFatSectorCount = *cursor.u32();
  header.firstDifatSector = *cursor.u32();
  header.difatSectorCount = *cursor.u32();

  if (byteOrder != 0xFFFE) return damaged("the compound file header has a wrong byte-order mark");
  if (header.sectorShift != 9 && header.sectorShift != 12)
    return damaged("the compound file header gives an unknown sector size (shift " +
                   std::to_string(header.sectorShift) + ")");
  if (header.majorVersion != 3 && header.majorVersion != 4)
    return damaged("the compound file has unknown version " + std::to_string(header.majorVersion));
  if (header.miniSectorShift != 6)
    return damaged("the compound file header gives a wrong mini sector size");
  return header;
}

// The FAT's own sectors: the first 109 are listed in the header, the rest in DIFAT sectors.
Result<std::vector<std::uint32_t>> CompoundFileReader::readFatSectorList(
    const Header& header) const {
  if (header.fatSectorCount > sectorCount_)
    return damaged("the header counts " + std::to_string(header.fatSectorCount) +
                   " FAT sectors, more than the file holds");
  std::vector<std::uint32_t> fatSectors;
  fatSectors.reserve(header.fatSectorCount);
  for (std::size_t i = 0; i < 109 && fatSectors.size() < header.fatSectorCount; ++i) {
    std::uint32_t sector = readU32(file_, 0x4C + 4 * i);
    if (sector <= kMaxRegularSector) fatSectors.push_back(sector);
  }
  const std::size_t perSector = (std::size_t{1} << sectorShift_) / 4 - 1;
  std::vector<bool> seen(sectorCount_, false);
  std::uint32_t difat = header.firstDifatSector;
  std::size_t visited = 0;
  while (fatSectors.size() < header.fatSectorCount && difat <= kMaxRegularSector) {
    if (difat >= sectorCount_)
      return damaged("DIFAT sector " + std::to_string(difat) + " lies past the end of the file");
    if (seen[difat] || visited > header.difatSectorCount + sectorCount_)
      return damaged("the DIFAT chain runs in a cycle at sector " + std::to_string(difat));
    seen[difat] = true;
    ++visited;
    std::size_t base = (std::size_t{difat} + 1) << sectorShift_;
    PLEXIDUNE_TRY(need(base, std::size_t{1} << sectorShift_));
    for (std::size_t i = 0; i < perSector && fatSectors.size() < header.fatSectorCount; ++i) {
      std::uint32_t sector = readU32(file_, base + 4 * i);
      if (sector <= kMaxRegularSector) fatSectors.push_back(sector);
    }
    difat = readU32(file_, base + 4 * perSector);
  }
  return fatSectors;
}

Status CompoundFileReader::readFat(const std::vector<std::uint32_t>& fatSectors) {
  const std::size_t sectorSize = std::size_t{1} << sectorShift_;
  const std::size_t perFatSector = sectorSize / 4;
  fat_.assign(fatSectors.size() * perFatSector, kFreeSector);
  for (std::size_t i = 0; i < fatSectors.size(); ++i) {
    std::uint32_t sector = fatSectors[i];
    if (sector >= sectorCount_)
      return damaged("FAT sector " + std::to_string(sector) + " lies past the end of the file");
    std::size_t base = (std::size_t{sector} + 1) << sectorShift_;
    std::size_t available = std::min(sectorSize, file_.size() - base) / 4;
    PLEXIDUNE_TRY(need(base, available * 4));
    ByteCursor cursor(file_.subspan(base, available * 4));
    for (std::size_t j = 0; j < available; ++j) fat_[i * perFatSector + j] = *cursor.u32();
  }
  return Ok{};
}

Status CompoundFileReader::readDirectory(const Header& header) {
  auto directory = readChain(header.firstDirectorySector, file_.size(), "the directory");
  if (!directory) return directory.error();
  Bytes directoryBytes = directory->bytes();
  const std::size_t entryCount = directoryBytes.size() / kDirectoryEntrySize;
  if (entryCount == 0) return damaged("the directory is empty");
  entries_.reserve(entryCount);
  for (std::size_t i = 0; i < entryCount; ++i) {
    ByteCursor entry(directoryBytes.subspan(i * kDirectoryEntrySize, kDirectoryEntrySize));
    DirectoryEntry e;
    entry.seek(64);
    std::size_t nameBytes = std::min<std::size_t>(*entry.u16(), 64);
    std::size_t nameChars = nameBytes >= 2 ? nameBytes / 2 - 1 : 0;
    entry.seek(0);
    e.name.reserve(nameChars);
    for (std::size_t c = 0; c < nameChars; ++c) {
      char16_t ch = *entry.u16();
      if (ch == 0) break;
      e.name.push_back(ch);
    }
    entry.seek(66);
    e.type = static_cast<EntryType>(*entry.u8());
    entry.skip(1);  // colour
    e.left = *entry.u32();
    e.right = *entry.u32();
    e.child = *entry.u32();
    entry.seek(116);
    e.startSector = *entry.u32();
    std::uint64_t size = *entry.u64();
    // Version 3 files leave the high half of the size undefined.
    e.size = header.majorVersion == 3 ? (size & 0xFFFFFFFFu) : size;
    if (e.type != EntryType::Storage && e.type != EntryType::Stream && e.type != EntryType::Root)
      e.type = EntryType::Unused;
    entries_.push_back(std::move(e));
  }
  if (entries_[0].type != EntryType::Root)
    return damaged("the directory's first entry is not the root storage");
  return Ok{};
}

// The mini stream (held by the root entry) and its allocation table.
Status CompoundFileReader::readMiniStream(const Header& header) {
  const DirectoryEntry& root = entries_[0];
  if (root.size > 0 && root.startSector <= kMaxRegularSector) {
    auto mini = readChain(root.startSector, root.size, "the mini stream");
    if (!mini) return mini.error();
    miniStream_ = std::move(*mini);
  }
  if (header.miniFatSectorCount > 0 && header.firstMiniFatSector <= kMaxRegularSector) {
    if (header.miniFatSectorCount > sectorCount_)
      return damaged("the header counts more mini FAT sectors than the file holds");
    auto miniFat =
        readChain(header.firstMiniFatSector,
                  std::uint64_t{header.miniFatSectorCount} << sectorShift_, "the mini FAT");
    if (!miniFat) return miniFat.error();
    Bytes bytes = miniFat->bytes();
    ByteCursor cursor(bytes);
    miniFat_.resize(bytes.size() / 4);
    for (auto& value : miniFat_) value = *cursor.u32();
  }
  return Ok{};
}

Result<std::vector<std::uint32_t>> CompoundFileReader::chain(
    const std::vector<std::uint32_t>& table, std::uint32_t start, std::size_t limit,
    const char* what) const {
  std::vector<std::uint32_t> sectors;
  if (start > kMaxRegularSector) return sectors;
  std::vector<bool> seen(table.size(), false);
  std::uint32_t sector = start;
  while (sectors.size() < limit && sector <= kMaxRegularSector) {
    // A chain that leaves the table ends there: the file was cut short or the table is
    // broken, and what came before is still worth reading.
    if (sector >= table.size()) break;
    if (seen[sector])
      return damaged(std::string("the sector chain of ") + what + " runs in a cycle at sector " +
                     std::to_string(sector));
    seen[sector] = true;
    sectors.push_back(sector);
    sector = table[sector];
  }
  return sectors;
}

Result<StreamBytes> CompoundFileReader::readChain(std::uint32_t start, std::uint64_t size,
                                                  const char* what) const {
  const std::size_t sectorSize = std::size_t{1} << sectorShift_;
  // No stream can be longer than the file it is in.
  std::uint64_t wanted = std::min<std::uint64_t>(size, file_.size());
  std::size_t limit = static_cast<std::size_t>((wanted + sectorSize - 1) >> sectorShift_);
  auto sectors = chain(fat_, start, std::min(limit, sectorCount_), what);
  if (!sectors) return sectors.error();
  const auto& list = *sectors;
  std::size_t kept = 0;
  while (kept < list.size() && list[kept] < sectorCount_) ++kept;
  if (kept == 0) return StreamBytes::view(Bytes());

  bool contiguous = true;
  for (std::size_t i = 1; i < kept && contiguous; ++i) contiguous = list[i] == list[i - 1] + 1;
  if (contiguous) {
    std::size_t offset = (std::size_t{list[0]} + 1) << sectorShift_;
    std::size_t length = std::min<std::size_t>(
        {static_cast<std::size_t>(wanted), kept * sectorSize, file_.size() - offset});
    PLEXIDUNE_TRY(need(offset, length));
    return StreamBytes::view(file_.subspan(offset, length));
  }
  std::vector<std::byte> out;
  out.reserve(std::min<std::size_t>(static_cast<std::size_t>(wanted), kept * sectorSize));
  for (std::size_t i = 0; i < kept && out.size() < wanted; ++i) {
    std::size_t offset = (std::size_t{list[i]} + 1) << sectorShift_;
    std::size_t length = std::min<std::size_t>(
        {sectorSize, file_.size() - offset, static_cast<std::size_t>(wanted) - out.size()});
    PLEXIDUNE_TRY(need(offset, length));
    auto piece = file_.subspan(offset, length);
    out.insert(out.end(), piece.begin(), piece.end());
  }
  return StreamBytes::gathered(std::move(out));
}

Result<StreamBytes> CompoundFileReader::readMiniChain(std::uint32_t start,
                                                      std::uint64_t size) const {
  Bytes mini = miniStream_.bytes();
  const std::size_t miniSize = std::size_t{1} << miniSectorShift_;
  std::uint64_t wanted = std::min<std::uint64_t>(size, mini.size());
  std::size_t limit = static_cast<std::size_t>((wanted + miniSize - 1) >> miniSectorShift_);
  auto sectors = chain(miniFat_, start, limit, "a small stream");
  if (!sectors) return sectors.error();
  const auto& list = *sectors;
  std::size_t kept = 0;
  while (kept < list.size() && (std::size_t{list[kept]} << miniSectorShift_) < mini.size()) ++kept;
  if (kept == 0) return StreamBytes::view(Bytes());

  bool contiguous = miniStream_.isView();
  for (std::size_t i = 1; i < kept && contiguous; ++i) contiguous = list[i] == list[i - 1] + 1;
  if (contiguous) {
    std::size_t offset = std::size_t{list[0]} << miniSectorShift_;
    std::size_t length = std::min<std::size_t>(
        {static_cast<std::size_t>(wanted), kept * miniSize, mini.size() - offset});
    return StreamBytes::view(mini.subspan(offset, length));
  }
  std::vector<std::byte> out;
  out.reserve(std::min<std::size_t>(static_cast<std::size_t>(wanted), kept * miniSize));
  for (std::size_t i = 0; i < kept && out.size() < wanted; ++i) {
    std::size_t offset = std::size_t{list[i]} << miniSectorShift_;
    std::size_t length = std::min<std::size_t>(
        {miniSize, mini.size() - offset, static_cast<std::size_t>(wanted) - out.size()});
    auto piece = mini.subspan(offset, length);
    out.insert(out.end(), piece.begin(), piece.end());
  }
  return StreamBytes::gathered(std::move(out));
}

Result<StreamBytes> CompoundFileReader::read(std::uint32_t entryId) const {
  if (entryId >= entries_.size())
    return damaged("directory entry " + std::to_string(entryId) + " does not exist");
  const DirectoryEntry& entry = entries_[entryId];
  if (entry.type != EntryType::Stream)
    return damaged("directory entry " + std::to_string(entryId) + " is not a stream");
  if (entry.size < miniCutoff_) return readMiniChain(entry.startSector, entry.size);
  return readChain(entry.startSector, entry.size, "a stream");
}

Result<std::vector<std::uint32_t>> CompoundFileReader::children(std::uint32_t storageId) const {
  if (storageId >= entries_.size())
    return damaged("directory entry " + std::to_string(storageId) + " does not exist");
  std::vector<std::uint32_t> out;
  std::vector<bool> seen(entries_.size(), false);
  // In-order walk of the sibling tree, with an explicit stack so depth costs no recursion.
  std::vector<std::uint32_t> stack;
  std::uint32_t node = entries_[storageId].child;
  while (node < entries_.size() || !stack.empty()) {
    while (node < entries_.size()) {
      if (seen[node])
        return damaged("the directory's sibling tree runs in a cycle at entry " +
                       std::to_string(node));
      seen[node] = true;
      stack.push_back(node);
      node = entries_[node].left;
    }
    if (stack.empty()) break;
    node = stack.back();
    stack.pop_back();
    if (entries_[node].type != EntryType::Unused) out.push_back(node);
    node = entries_[node].right;
  }
  return out;
}

Result<std::uint32_t> CompoundFileReader::find(std::uint32_t storageId,
                                               std::u16string_view name) const {
  if (storageId >= entries_.size())
    return damaged("directory entry " + std::to_string(storageId) + " does not exist");
  // The tree is searched as it is ordered; a writer that ordered it wrongly is caught by
  // looking at every sibling after that.
  std::uint32_t node = entries_[storageId].child;
  for (std::size_t steps = 0; node < entries_.size() && steps <= entries_.size(); ++steps) {
    int order = compareNames(name, entries_[node].name);
    if (order == 0 && entries_[node].type != EntryType::Unused) return node;
    node = order < 0 ? entries_[node].left : entries_[node].right;
  }
  auto all = children(storageId);
  if (!all) return all.error();
  for (std::uint32_t id : *all)
    if (sameName(entries_[id].name, name)) return id;
  return kNoEntry;
}

Result<std::uint32_t> CompoundFileReader::findPath(std::u16string_view path) const {
  std::uint32_t node = rootId();
  while (!path.empty()) {
    std::size_t slash = path.find(u'/');
    std::u16string_view part = path.substr(0, slash);
    path = slash == std::u16string_view::npos ? std::u16string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    if (entries_[node].type != EntryType::Storage && entries_[node].type != EntryType::Root)
      return kNoEntry;
    auto next = find(node, part);
    if (!next) return next.error();
    if (*next == kNoEntry) return kNoEntry;
    node = *next;
  }
  return node;
}

}  // namespace plexidune::formats::cfb

// Builds small compound files in memory for the reader's tests: streams in the mini
// stream or in sectors, sub-storages, version 3 or 4, and the offsets a test needs to
// damage one structure on purpose.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "formats/common/byte_writer.h"

namespace plexidune::formats::cfb::testing {

class CompoundFileBuilder {
 public:
  static constexpr std::uint32_t kEnd = 0xFFFFFFFE;
  static constexpr std::uint32_t kFree = 0xFFFFFFFF;
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;

  explicit CompoundFileBuilder(int version = 3) : version_(version) {
    entries_.push_back({u"Root Entry", 5, kNone, {}, {}, false});
  }

  std::uint32_t addStorage(std::uint32_t parent, std::u16string name) {
    entries_.push_back({std::move(name), 1, parent, {}, {}, false});
    return static_cast<std::uint32_t>(entries_.size() - 1);
  }
  // A fragmented stream's sectors are laid out back to front, so it cannot be a view.
  std::uint32_t addStream(std::uint32_t parent, std::u16string name, std::vector<std::byte> data,
                          bool fragmented = false) {
    std::size_t size = data.size();
    entries_.push_back({std::move(name), 2, parent, std::move(data), {}, fragmented});
    entries_.back().size = size;
    return static_cast<std::uint32_t>(entries_.size() - 1);
  }

  std::vector<std::byte> build() {
    const std::size_t sectorSize = version_ == 4 ? 4096 : 512;
    const std::size_t perFat = sectorSize / 4;
    std::vector<std::uint32_t> fat;
    auto allocate = [&](std::size_t count, bool backwards) {
      std::vector<std::uint32_t> sectors(count);
      for (std::size_t i = 0; i < count; ++i)
        sectors[i] = static_cast<std::uint32_t>(fat.size() + i);
      if (backwards) std::reverse(sectors.begin(), sectors.end());
      fat.resize(fat.size() + count, kFree);
      for (std::size_t i = 0; i < count; ++i)
        fat[sectors[i]] = i + 1 < count ? sectors[i + 1] : kEnd;
      return sectors;
    };
    std::vector<std::vector<std::byte>> sectorData;
    auto place = [&](const std::vector<std::byte>& data, bool backwards) -> std::uint32_t {
      std::size_t count = (data.size() + sectorSize - 1) / sectorSize;
      if (count == 0) return kEnd;
      auto sectors = allocate(count, backwards);
      sectorData.resize(fat.size(), std::vector<std::byte>(sectorSize));
      for (std::size_t i = 0; i < count; ++i) {
        std::size_t n = std::min(sectorSize, data.size() - i * sectorSize);
        std::memcpy(sectorData[sectors[i]].data(), data.data() + i * sectorSize, n);
      }
      return sectors[0];
    };

    // Small streams go to the mini stream, 64 bytes a mini sector.
    std::vector<std::byte> mini;
    std::vector<std::uint32_t> miniFat;
    for (Entry& e : entries_) {
      if (e.type != 2) continue;
      if (e.data.size() >= 4096) {
        e.start = place(e.data, e.fragmented);
        continue;
      }
      std::size_t count = (e.data.size() + 63) / 64;
      e.start = count ? static_cast<std::uint32_t>(miniFat.size()) : kEnd;
      for (std::size_t i = 0; i < count; ++i)
        miniFat.push_back(i + 1 < count ? static_cast<std::uint32_t>(miniFat.size() + 1) : kEnd);
      e.data.resize(count * 64);
      mini.insert(mini.end(), e.data.begin(), e.data.end());
    }
    entries_[0].start = place(mini, false);
    entries_[0].miniSize = mini.size();
    std::vector<std::byte> miniFatBytes;
    for (std::uint32_t v : miniFat) append32(miniFatBytes, v);
    miniFatStart = miniFatBytes.empty() ? kEnd : place(miniFatBytes, false);

    std::vector<std::byte> directory = directoryBytes();
    directoryStart = place(directory, false);

    // FAT and DIFAT sectors describe themselves too, so size them until they fit.
    std::size_t fatCount = 0, difatCount = 0;
    while (true) {
      std::size_t total = fat.size() + fatCount + difatCount;
      std::size_t needFat = (total + perFat - 1) / perFat;
      std::size_t needDifat = needFat > 109 ? (needFat - 109 + perFat - 2) / (perFat - 1) : 0;
      if (needFat == fatCount && needDifat == difatCount) break;
      fatCount = needFat;
      difatCount = needDifat;
    }
    fatSectors.clear();
    for (std::size_t i = 0; i < fatCount; ++i)
      fatSectors.push_back(static_cast<std::uint32_t>(fat.size() + i));
    std::vector<std::uint32_t> difatSectors;
    for (std::size_t i = 0; i < difatCount; ++i)
      difatSectors.push_back(static_cast<std::uint32_t>(fat.size() + fatCount + i));
    fat.resize(fat.size() + fatCount + difatCount, kFree);
    for (std::uint32_t s : fatSectors) fat[s] = 0xFFFFFFFD;
    for (std::uint32_t s : difatSectors) fat[s] = 0xFFFFFFFC;
    fat.resize(fatCount * perFat, kFree);
    sectorData.resize(fatSectors.empty() ? sectorData.size() : fatSectors.back() + 1,
                      std::vector<std::byte>(sectorSize));
    for (std::size_t i = 0; i < fatCount; ++i) {
      auto& sector = sectorData[fatSectors[i]];
      for (std::size_t j = 0; j < perFat; ++j) put32(sector, j * 4, fat[i * perFat + j]);
    }
    for (std::size_t d = 0; d < difatCount; ++d) {
      std::vector<std::byte> sector(sectorSize);
      for (std::size_t j = 0; j < perFat - 1; ++j) {
        std::size_t index = 109 + d * (perFat - 1) + j;
        put32(sector, j * 4, index < fatCount ? fatSectors[index] : kFree);
      }
      put32(sector, (perFat - 1) * 4, d + 1 < difatCount ? difatSectors[d + 1] : kEnd);
      sectorData.push_back(std::move(sector));
    }

    std::vector<std::byte> out(sectorSize);
    const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(out.data(), signature, 8);
    put16(out, 0x18, 0x3E);
    put16(out, 0x1A, static_cast<std::uint16_t>(version_));
    put16(out, 0x1C, 0xFFFE);
    put16(out, 0x1E, version_ == 4 ? 12 : 9);
    put16(out, 0x20, 6);
    put32(out, 0x28,
          version_ == 4
              ? static_cast<std::uint32_t>((directory.size() + sectorSize - 1) / sectorSize)
              : 0);
    put32(out, 0x2C, static_cast<std::uint32_t>(fatCount));
    put32(out, 0x30, directoryStart);
    put32(out, 0x38, 4096);
    put32(out, 0x3C, miniFatStart);
    put32(out, 0x40,
          static_cast<std::uint32_t>((miniFatBytes.size() + sectorSize - 1) / sectorSize));
    put32(out, 0x44, difatSectors.empty() ? kEnd : difatSectors[0]);
    put32(out, 0x48, static_cast<std::uint32_t>(difatCount));
    for (std::size_t i = 0; i < 109; ++i)
      put32(out, 0x4C + 4 * i, i < fatCount ? fatSectors[i] : kFree);
    for (auto& sector : sectorData) out.insert(out.end(), sector.begin(), sector.end());
    sectorSize_ = sectorSize;
    return out;
  }

  // Where the built file keeps things, for tests that damage them.
  std::size_t sectorOffset(std::uint32_t sector) const { return (sector + 1) * sectorSize_; }
  std::size_t fatEntryOffset(std::uint32_t sector) const {
    return sectorOffset(fatSectors[sector / (sectorSize_ / 4)]) + (sector % (sectorSize_ / 4)) * 4;
  }
  std::size_t directoryEntryOffset(std::uint32_t id) const {
    return sectorOffset(directoryStart) + id * 128;  // the directory's first sector
  }
  std::uint32_t startSector(std::uint32_t id) const { return entries_[id].start; }

  std::vector<std::uint32_t> fatSectors;
  std::uint32_t directoryStart = kEnd;
  std::uint32_t miniFatStart = kEnd;

  static void put16(std::vector<std::byte>& b, std::size_t at, std::uint16_t v) {
    putLittleEndian(b.data() + at, v);
  }
  static void put32(std::vector<std::byte>& b, std::size_t at, std::uint32_t v) {
    putLittleEndian(b.data() + at, v);
  }
  static void append32(std::vector<std::byte>& b, std::uint32_t v) { appendLittleEndian(b, v); }

 private:
  struct Entry {
    std::u16string name;
    int type;
    std::uint32_t parent;
    std::vector<std::byte> data;
    std::uint32_t start = kEnd;
    bool fragmented = false;
    std::size_t miniSize = 0;
    std::size_t size = 0;
    std::uint32_t left = kNone, right = kNone, child = kNone;
  };

  static bool less(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return a.size() < b.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
      char16_t x = a[i] >= u'a' && a[i] <= u'z' ? a[i] - 32 : a[i];
      char16_t y = b[i] >= u'a' && b[i] <= u'z' ? b[i] - 32 : b[i];
      if (x != y) return x < y;
    }
    return false;
  }

  // A balanced tree over the sorted siblings; all black is a valid colouring for readers.
  std::uint32_t tree(std::vector<std::uint32_t>& ids, std::size_t lo, std::size_t hi) {
    if (lo >= hi) return kNone;
    std::size_t mid = (lo + hi) / 2;
    entries_[ids[mid]].left = tree(ids, lo, mid);
    entries_[ids[mid]].right = tree(ids, mid + 1, hi);
    return ids[mid];
  }

  std::vector<std::byte> directoryBytes() {
    for (std::uint32_t s = 0; s < entries_.size(); ++s) {
      if (entries_[s].type == 2) continue;
      std::vector<std::uint32_t> kids;
      for (std::uint32_t i = 1; i < entries_.size(); ++i)
        if (entries_[i].parent == s) kids.push_back(i);
      std::sort(kids.begin(), kids.end(), [&](std::uint32_t a, std::uint32_t b) {
        return less(entries_[a].name, entries_[b].name);
      });
      entries_[s].child = tree(kids, 0, kids.size());
    }
    std::vector<std::byte> out;
    for (const Entry& e : entries_) {
      std::vector<std::byte> d(128);
      for (std::size_t i = 0; i < e.name.size() && i < 31; ++i) put16(d, i * 2, e.name[i]);
      put16(d, 64, static_cast<std::uint16_t>((std::min<std::size_t>(e.name.size(), 31) + 1) * 2));
      d[66] = std::byte(e.type);
      d[67] = std::byte(1);
      put32(d, 68, e.left);
      put32(d, 72, e.right);
      put32(d, 76, e.child);
      put32(d, 116, e.type == 1 ? 0 : e.start);
      put32(d, 120, static_cast<std::uint32_t>(e.type == 5 ? e.miniSize : e.size));
      out.insert(out.end(), d.begin(), d.end());
    }
    return out;
  }

  int version_;
  std::size_t sectorSize_ = 512;
  std::vector<Entry> entries_;
};

}  // namespace plexidune::formats::cfb::testing

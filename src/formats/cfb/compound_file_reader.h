// Reads an OLE2 compound file held in memory: finds its storages and streams by name and
// hands back a stream's bytes, as a view when its sectors lie end to end, gathered otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/common/byte_cursor.h"
#include "formats/common/result.h"

namespace plexidune::formats::cfb {
class SectorLoader;
}

namespace plexidune::formats::cfb {

// Stored in Error::code by CompoundFileReader::open, so a caller can tell a file that is
// something else entirely from a compound file that is broken.
enum class CompoundFileRefusal : int {
  Damaged = 0,
  NotCompoundFile = 1,
  ZipContainer = 2,
};

enum class EntryType : std::uint8_t { Unused = 0, Storage = 1, Stream = 2, Root = 5 };

struct DirectoryEntry {
  std::u16string name;
  EntryType type = EntryType::Unused;
  std::uint32_t left = 0;
  std::uint32_t right = 0;
  std::uint32_t child = 0;
  std::uint32_t startSector = 0;
  std::uint64_t size = 0;
};

// A stream's bytes. Either a view into the file (which must outlive it) or its own copy.
class StreamBytes {
 public:
  StreamBytes() = default;
  static StreamBytes view(Bytes bytes) {
    StreamBytes s;
    s.view_ = bytes;
    return s;
  }
  static StreamBytes gathered(std::vector<std::byte> bytes) {
    StreamBytes s;
    s.gathered_ = std::move(bytes);
    s.isGathered_ = true;
    return s;
  }
  Bytes bytes() const { return isGathered_ ? Bytes(gathered_) : view_; }
  bool isView() const { return !isGathered_; }

 private:
  Bytes view_;
  std::vector<std::byte> gathered_;
  bool isGathered_ = false;
};

class CompoundFileReader {
 public:
  static constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;

  // Checks the header and reads the allocation tables and the directory. The bytes must
  // outlive the reader and every view it returns.
  static Result<CompoundFileReader> open(Bytes file);
  // The same for a file read from a disk as it is needed: only the sectors the reader and
  // its callers' streams reach are read. The loader must outlive the reader and its views.
  static Result<CompoundFileReader> open(SectorLoader& file);

  // How many bytes from its start the file's allocation table can reach, worked out from its
  // header alone (the first 512 bytes): a caller reading from disk need not read further,
  // and open gives the same result for those bytes as for the whole file. A header that is
  // not a compound file's is refused as open refuses it.
  static Result<std::uint64_t> reachableSize(Bytes header);

  const std::vector<DirectoryEntry>& entries() const { return entries_; }
  std::uint32_t rootId() const { return 0; }

  // The entries directly inside a storage, in the order of its sibling tree.
  Result<std::vector<std::uint32_t>> children(std::uint32_t storageId) const;

  // The entry with this name directly inside the storage, compared as the compound file
  // compares names (case-insensitively); kNoEntry when there is none.
  Result<std::uint32_t> find(std::uint32_t storageId, std::u16string_view name) const;

  // An entry by a '/'-separated path from the root: u"ObjectPool/_1234/\x01Ole".
  Result<std::uint32_t> findPath(std::u16string_view path) const;

  // A stream's bytes. A stream whose sector chain ends before its recorded size is
  // returned as far as it goes: callers of damaged files get what is there.
  Result<StreamBytes> read(std::uint32_t entryId) const;

  // The two names are equal under the compound file's comparison.
  static bool sameName(std::u16string_view a, std::u16string_view b);

 private:
  // What the reader keeps of the header after checking it.
  struct Header {
    std::uint16_t majorVersion = 0;
    std::uint16_t sectorShift = 0;
    std::uint16_t miniSectorShift = 0;
    std::uint32_t fatSectorCount = 0;
    std::uint32_t firstDirectorySector = 0;
    std::uint32_t miniCutoff = 0;
    std::uint32_t firstMiniFatSector = 0;
    std::uint32_t miniFatSectorCount = 0;
    std::uint32_t firstDifatSector = 0;
    std::uint32_t difatSectorCount = 0;
  };
  static Result<CompoundFileReader> open(Bytes file, SectorLoader* loader);
  // Before the reader looks at bytes of the file: they are loaded when it is read lazily,
  // and a read the system refuses fails the step that needed them.
  Status need(std::size_t offset, std::size_t count) const;

  // The steps of open, in order.
  static Result<Header> readHeader(Bytes file);
  static std::uint64_t reachableBytes(const Header& header);
  Result<std::vector<std::uint32_t>> readFatSectorList(const Header& header) const;
  Status readFat(const std::vector<std::uint32_t>& fatSectors);
  Status readDirectory(const Header& header);
  Status readMiniStream(const Header& header);

  Result<StreamBytes> readChain(std::uint32_t start, std::uint64_t size, const char* what) const;
  Result<StreamBytes> readMiniChain(std::uint32_t start, std::uint64_t size) const;
  Result<std::vector<std::uint32_t>> chain(const std::vector<std::uint32_t>& table,
                                           std::uint32_t start, std::size_t limit,
                                           const char* what) const;

  Bytes file_;
  SectorLoader* loader_ = nullptr;
  std::uint32_t sectorShift_ = 9;
  std::uint32_t miniSectorShift_ = 6;
  std::uint32_t miniCutoff_ = 4096;
  std::size_t sectorCount_ = 0;  // whole or partial sectors present after the header
  std::vector<std::uint32_t> fat_;
  std::vector<std::uint32_t> miniFat_;
  std::vector<DirectoryEntry> entries_;
  StreamBytes miniStream_;
};

}  // namespace plexidune::formats::cfb

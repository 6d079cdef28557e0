// The record framing every PowerPoint stream is built of: an 8-byte header (version,
// instance, type, length) and a body that is either data or further records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "formats/common/byte_cursor.h"
#include "formats/common/result.h"

namespace plexidune::formats::ppt {

struct Record {
  std::uint16_t version = 0;
  std::uint16_t instance = 0;
  std::uint16_t type = 0;
  std::size_t offset = 0;  // of the header, within the span the record was read from
  Bytes body;

  bool isContainer() const { return version == 0xF; }
};

// The record whose header starts at the cursor, which moves past it; nullopt (the cursor
// anywhere) when the header or the body runs past the end.
inline std::optional<Record> readRecordAt(ByteCursor& cursor) {
  const std::size_t offset = cursor.position();
  auto versionInstance = cursor.u16();
  auto type = cursor.u16();
  auto length = cursor.u32();
  if (!versionInstance || !type || !length) return std::nullopt;
  auto body = cursor.bytes(*length);
  if (!body) return std::nullopt;
  return Record{static_cast<std::uint16_t>(*versionInstance & 0x000F),
                static_cast<std::uint16_t>(*versionInstance >> 4), *type, offset, *body};
}

// Walks records laid end to end. A record whose length runs past the span ends the walk
// (and marks it damaged): what came before it is still sound.
class RecordReader {
 public:
  explicit RecordReader(Bytes bytes) : cursor_(bytes) {}

  // Inline: every record of every stream passes here, and the caller's loop keeps the
  // record where it lands instead of copying it out of a call.
  std::optional<Record> next() {
    if (damaged_ || cursor_.atEnd()) return std::nullopt;
    const std::size_t start = cursor_.position();
    std::optional<Record> record = readRecordAt(cursor_);
    if (!record) {
      damaged_ = true;
      damageOffset_ = start;
    }
    return record;
  }
  bool damaged() const { return damaged_; }
  // Where the record that ended the walk begins, once damaged.
  std::size_t damageOffset() const { return damageOffset_; }

 private:
  ByteCursor cursor_;
  bool damaged_ = false;
  std::size_t damageOffset_ = 0;
};

// The offset of the next header at or after `from` with this version-and-instance word,
// one of the two types, and a length that fits in what follows: where to pick up a walk
// after a broken record. The span's size when there is none.
std::size_t findRecordHeader(Bytes bytes, std::size_t from, std::uint16_t versionInstance,
                             std::uint16_t type, std::uint16_t otherType);

// Calls `visit` with each record laid end to end in `bytes`, its offset counted from the
// start of `bytes`. After a record whose length
// is broken, the walk picks up at the next header findRecordHeader finds past its start, so
// one broken record hides only itself.
template <typename Visit>
void forEachRecordResynchronising(Bytes bytes, std::uint16_t versionInstance, std::uint16_t type,
                                  std::uint16_t otherType, Visit&& visit) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    RecordReader reader(bytes.subspan(start));
    while (auto record = reader.next()) {
      record->offset += start;
      visit(*record);
    }
    if (!reader.damaged()) break;
    start = findRecordHeader(bytes, start + reader.damageOffset() + 1, versionInstance, type,
                             otherType);
  }
}

// The one record whose header starts at `offset`.
Result<Record> recordAt(Bytes stream, std::size_t offset);

// The first child of a container with this type (and instance, when given).
std::optional<Record> findChild(Bytes container, std::uint16_t type,
                                std::optional<std::uint16_t> instance = std::nullopt);

}  // namespace plexidune::formats::ppt

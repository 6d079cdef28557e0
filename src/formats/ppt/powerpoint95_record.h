// The record framing of a PowerPoint 95 document: a 16-byte header (type, a word that is
// 0xFFFF for a container, body length, and a class tag) and a body that is either data or
// further records. PowerPoint 97 narrowed the header to 8 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "formats/common/byte_cursor.h"

namespace plexidune::formats::ppt {

struct Record95 {
  std::uint32_t type = 0;
  std::uint32_t instance = 0;
  std::uint32_t tag = 0;
  std::size_t offset = 0;  // of the header, within the span the record was read from
  Bytes body;
};

// Walks records laid end to end. A record whose header or length runs past the span ends
// the walk (and marks it damaged): what came before it is still sound. A container cut short
// that way (a file cut short cuts every container around the cut) is still handed over,
// clipped to the span, so that the records it holds whole are read.
class Record95Reader {
 public:
  static constexpr std::uint32_t kContainer = 0xFFFF;  // the instance word of a container

  explicit Record95Reader(Bytes bytes) : cursor_(bytes) {}

  std::optional<Record95> next() {
    if (damaged_ || cursor_.atEnd()) return std::nullopt;
    const std::size_t offset = cursor_.position();
    auto type = cursor_.u32();
    auto instance = cursor_.u32();
    auto length = cursor_.u32();
    auto tag = cursor_.u32();
    if (!type || !instance || !length || !tag) {
      damaged_ = true;
      return std::nullopt;
    }
    auto body = cursor_.bytes(*length);
    if (!body) {
      damaged_ = true;
      if (*instance != kContainer) return std::nullopt;
      body = cursor_.bytes(cursor_.remaining());
    }
    return Record95{*type, *instance, *tag, offset, *body};
  }
  bool damaged() const { return damaged_; }

 private:
  ByteCursor cursor_;
  bool damaged_ = false;
};

// The first record of this type directly inside `container`.
inline std::optional<Record95> findChild95(Bytes container, std::uint32_t type) {
  Record95Reader reader(container);
  while (auto record = reader.next())
    if (record->type == type) return record;
  return std::nullopt;
}

}  // namespace plexidune::formats::ppt

// Office drawing property tables: fixed 6-byte entries first, complex data after them.
#include "formats/ppt/shape_properties.h"

#include <algorithm>

namespace plexidune::formats::ppt {

namespace {

std::optional<std::uint32_t> findIn(const Record& table, std::uint16_t id) {
  constexpr std::size_t kEntrySize = 6;  // a 16-bit id, a 32-bit value
  // The entries that the table counts and its body holds, walked without a check each.
  const std::size_t entries = std::min<std::size_t>(table.instance, table.body.size() / kEntrySize);
  const Bytes fixed = table.body.first(entries * kEntrySize);
  for (std::size_t at = 0; at < fixed.size(); at += kEntrySize) {
    ByteCursor entry(fixed.subspan(at, kEntrySize));
    if ((*entry.u16() & 0x3FFF) == id) return *entry.u32();
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::uint32_t> ShapeProperties::find(std::uint16_t id) const {
  for (std::size_t i = 0; i < held_; ++i)
    if (auto value = findIn(first_[i], id)) return value;
  for (const Record& table : more_)
    if (auto value = findIn(table, id)) return value;
  return std::nullopt;
}

}  // namespace plexidune::formats::ppt

// Office drawing property tables: fixed 6-byte entries first, complex data after them.
#include "formats/ppt/shape_properties.h"

#include <algorithm>

namespace plexidune::formats::ppt {

std::optional<std::uint32_t> ShapeProperties::find(std::uint16_t id) const {
  constexpr std::size_t kEntrySize = 6;  // a 16-bit id, a 32-bit value
  for (const Record& table : tables_) {
    // The entries that the table counts and its body holds, walked without a check each.
    const std::size_t entries =
        std::min<std::size_t>(table.instance, table.body.size() / kEntrySize);
    const Bytes fixed = table.body.first(entries * kEntrySize);
    for (std::size_t at = 0; at < fixed.size(); at += kEntrySize) {
      ByteCursor entry(fixed.subspan(at, kEntrySize));
      if ((*entry.u16() & 0x3FFF) == id) return *entry.u32();
    }
  }
  return std::nullopt;
}

}  // namespace plexidune::formats::ppt

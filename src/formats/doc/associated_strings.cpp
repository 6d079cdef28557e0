// Word writes all eighteen slots, most of them empty; the author goes both in the
// author slot and in the "last revised by" slot, as in a freshly saved document.
#include "formats/doc/associated_strings.h"

#include <cstdint>

#include "formats/common/byte_writer.h"

namespace plexidune::formats::doc {

std::vector<std::byte> associatedStrings(const std::u16string& author) {
  constexpr std::uint16_t kSlots = 18, kAuthor = 6, kLastRevisedBy = 7;
  ByteWriter w;
  w.u16(0xFFFF);  // strings are UTF-16
  w.u16(kSlots);
  w.u16(0);  // no extra data per string
  const std::u16string name = author.substr(0, 255);
  for (std::uint16_t slot = 0; slot < kSlots; ++slot) {
    const bool hasAuthor = slot == kAuthor || slot == kLastRevisedBy;
    w.u16(static_cast<std::uint16_t>(hasAuthor ? name.size() : 0));
    if (hasAuthor) w.utf16(name);
  }
  return w.take();
}

}  // namespace plexidune::formats::doc

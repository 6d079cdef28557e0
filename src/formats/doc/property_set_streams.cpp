// Strings are stored in the Unicode code page (1200), so titles in any script survive
// without a conversion table.
#include "formats/doc/property_set_streams.h"

#include <array>
#include <cstdint>

#include "formats/common/byte_writer.h"

namespace plexidune::formats::doc {
namespace {

using Guid = std::array<std::uint8_t, 16>;
// F29F85E0-4FF9-1068-AB91-08002B27B3D9 and D5CDD502-2E9C-101B-9397-08002B2CF9AE, in the
// byte order they are stored in.
constexpr Guid kSummaryFormat = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                 0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
constexpr Guid kDocumentSummaryFormat = {0x02, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10,
                                         0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};

constexpr std::uint16_t kVtI2 = 2, kVtI4 = 3, kVtString = 30, kVtFiletime = 64;
constexpr std::uint16_t kUnicodeCodePage = 1200;

struct Property {
  std::uint32_t id;
  ByteWriter value;  // type and value, padded to four bytes
};

Property codePage() {
  Property p{1, {}};
  p.value.u32(kVtI2);
  p.value.u16(kUnicodeCodePage);
  p.value.u16(0);
  return p;
}
Property text(std::uint32_t id, const std::u16string& s) {
  Property p{id, {}};
  p.value.u32(kVtString);
  p.value.u32(static_cast<std::uint32_t>(2 * (s.size() + 1)));
  p.value.utf16(s);
  p.value.u16(0);
  p.value.padTo(4);
  return p;
}
Property integer(std::uint32_t id, std::int32_t v) {
  Property p{id, {}};
  p.value.u32(kVtI4);
  p.value.i32(v);
  return p;
}
Property filetime(std::uint32_t id, std::uint64_t v) {
  Property p{id, {}};
  p.value.u32(kVtFiletime);
  p.value.u64(v);
  return p;
}

std::vector<std::byte> propertySetStream(const Guid& format, std::vector<Property>& properties) {
  ByteWriter w;
  w.u16(0xFFFE);      // byte order
  w.u16(0);           // version
  w.u32(0x00020006);  // written on Windows NT 6
  w.zeros(16);        // no class id
  w.u32(1);           // one property set
  for (std::uint8_t b : format) w.u8(b);
  w.u32(48);  // the set follows this header
  const std::size_t start = w.size();
  w.u32(0);  // set size, filled in below
  w.u32(static_cast<std::uint32_t>(properties.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(8 + 8 * properties.size());
  for (const Property& p : properties) {
    w.u32(p.id);
    w.u32(offset);
    offset += static_cast<std::uint32_t>(p.value.size());
  }
  for (Property& p : properties) w.append(p.value.bytes());
  w.patch32(start, static_cast<std::uint32_t>(w.size() - start));
  return w.take();
}

}  // namespace

std::vector<std::byte> summaryInformation(const DocumentInfo& info) {
  std::vector<Property> properties;
  properties.push_back(codePage());
  if (!info.title.empty()) properties.push_back(text(2, info.title));
  if (!info.author.empty()) {
    properties.push_back(text(4, info.author));
    properties.push_back(text(8, info.author));  // last saved by
  }
  properties.push_back(text(9, u"1"));  // revision
  if (info.createdFiletime != 0) {
    properties.push_back(filetime(12, info.createdFiletime));
    properties.push_back(filetime(13, info.createdFiletime));
  }
  if (!info.application.empty()) properties.push_back(text(18, info.application));
  properties.push_back(integer(19, 0));  // no protection
  return propertySetStream(kSummaryFormat, properties);
}

std::vector<std::byte> documentSummaryInformation() {
  std::vector<Property> properties;
  properties.push_back(codePage());
  return propertySetStream(kDocumentSummaryFormat, properties);
}

}  // namespace plexidune::formats::doc

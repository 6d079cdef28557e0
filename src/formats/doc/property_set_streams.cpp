// Strings are stored in the Western code page (1252) whenever every one of them fits it,
// as Word stores them. A title or author beyond it puts the whole set in UTF-8 (65001), so
// that text in any script survives without a conversion table. Either way every string
// is 8-bit, so readers that take strings as bytes (the `file` command among them) show
// whole names; in UTF-16 (1200) they showed the first letter only.
#include "formats/doc/property_set_streams.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/common/byte_writer.h"
#include "formats/common/utf8.h"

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
constexpr std::uint16_t kWesternCodePage = 1252, kUtf8CodePage = 65001;

struct Property {
  std::uint32_t id;
  ByteWriter value;  // type and value, padded to four bytes
};

// Where code page 1252 and Unicode agree: ASCII and the Latin-1 letters and signs. (Its
// own characters at 0x80-0x9F would need a table; a string using them goes as Unicode.)
bool fitsWesternCodePage(std::u16string_view s) {
  for (char16_t c : s)
    if (c == 0 || (c >= 0x80 && c < 0xA0) || c > 0xFF) return false;
  return true;
}

Property codePage(std::uint16_t page) {
  Property p{1, {}};
  p.value.u32(kVtI2);
  p.value.u16(page);
  p.value.u16(0);
  return p;
}
Property text(std::uint32_t id, std::u16string_view s, std::uint16_t page) {
  Property p{id, {}};
  p.value.u32(kVtString);
  std::string bytes;
  if (page == kUtf8CodePage)
    bytes = formats::utf8(s);
  else
    for (char16_t c : s) bytes.push_back(static_cast<char>(c));
  p.value.u32(static_cast<std::uint32_t>(bytes.size() + 1));
  for (char c : bytes) p.value.u8(static_cast<std::uint8_t>(c));
  p.value.u8(0);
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
  const std::uint16_t page = fitsWesternCodePage(info.title) && fitsWesternCodePage(info.author) &&
                                     fitsWesternCodePage(info.application)
                                 ? kWesternCodePage
                                 : kUtf8CodePage;
  std::vector<Property> properties;
  properties.push_back(codePage(page));
  if (!info.title.empty()) properties.push_back(text(2, info.title, page));
  if (!info.author.empty()) {
    properties.push_back(text(4, info.author, page));
    properties.push_back(text(8, info.author, page));  // last saved by
  }
  properties.push_back(text(9, u"1", page));  // revision
  if (info.createdFiletime != 0) {
    properties.push_back(filetime(12, info.createdFiletime));
    properties.push_back(filetime(13, info.createdFiletime));
  }
  if (!info.application.empty()) properties.push_back(text(18, info.application, page));
  properties.push_back(integer(19, 0));  // no protection
  return propertySetStream(kSummaryFormat, properties);
}

std::vector<std::byte> documentSummaryInformation() {
  std::vector<Property> properties;
  properties.push_back(codePage(kWesternCodePage));
  return propertySetStream(kDocumentSummaryFormat, properties);
}

}  // namespace plexidune::formats::doc

// Each font carries what Windows needs to find a substitute: pitch and family, weight,
// character set, PANOSE class and the Unicode ranges and code pages it covers.
#include "formats/doc/font_table.h"

#include <array>
#include <string>

#include "formats/common/byte_writer.h"

namespace plexidune::formats::doc {
namespace {

struct FontEntry {
  std::uint8_t pitchAndFamily;  // prq (2 bits), TrueType, family in bits 4-6
  std::uint8_t charset;
  std::array<std::uint8_t, 10> panose;
  std::array<std::uint32_t, 6> signature;  // Unicode ranges (4), then code pages (2)
  std::u16string name;
  std::u16string alternateName;
};

constexpr std::uint8_t kVariablePitch = 2;
constexpr std::uint8_t kTrueType = 0x04;
constexpr std::uint8_t kRoman = 1 << 4;
constexpr std::uint8_t kSwiss = 2 << 4;
constexpr std::uint8_t kAnsiCharset = 0;
constexpr std::uint8_t kSymbolCharset = 2;
constexpr std::uint8_t kGb2312Charset = 134;

const FontEntry kFonts[] = {
    {kVariablePitch | kTrueType | kRoman,
     kAnsiCharset,
     {2, 2, 6, 3, 5, 4, 5, 2, 3, 4},
     {0x20007A87, 0x80000000, 0x00000008, 0, 0x000001FF, 0},
     u"Times New Roman",
     u""},
    {kVariablePitch | kTrueType | kRoman,
     kSymbolCharset,
     {5, 5, 1, 2, 1, 7, 6, 2, 5, 7},
     {0, 0x10000000, 0, 0, 0x80000000, 0},
     u"Symbol",
     u""},
    {kVariablePitch | kTrueType | kSwiss,
     kAnsiCharset,
     {2, 11, 6, 4, 2, 2, 2, 2, 2, 4},
     {0x20007A87, 0x80000000, 0x00000008, 0, 0x000001FF, 0},
     u"Arial",
     u""},
    {kVariablePitch | kTrueType,
     kGb2312Charset,
     {2, 1, 6, 0, 3, 1, 1, 1, 1, 1},
     {0x00000003, 0x288F0000, 0x00000016, 0, 0x00040001, 0},
     u"\u5B8B\u4F53",
     u"SimSun"},
};

}  // namespace

std::vector<std::byte> fontTable() {
  ByteWriter w;
  w.u16(static_cast<std::uint16_t>(std::size(kFonts)));
  w.u16(0);  // no extra data per font
  for (const FontEntry& f : kFonts) {
    const std::size_t nameUnits =
        f.name.size() + 1 + (f.alternateName.empty() ? 0 : f.alternateName.size() + 1);
    w.u8(static_cast<std::uint8_t>(39 + 2 * nameUnits));  // bytes after this one
    w.u8(f.pitchAndFamily);
    w.i16(400);  // regular weight
    w.u8(f.charset);
    w.u8(static_cast<std::uint8_t>(f.alternateName.empty() ? 0 : f.name.size() + 1));
    for (std::uint8_t b : f.panose) w.u8(b);
    for (std::uint32_t v : f.signature) w.u32(v);
    w.utf16(f.name);
    w.u16(0);
    if (!f.alternateName.empty()) {
      w.utf16(f.alternateName);
      w.u16(0);
    }
  }
  return w.take();
}

}  // namespace plexidune::formats::doc

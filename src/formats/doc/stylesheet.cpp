// Styles are written in Word 2003's layout: an 18-byte fixed part per style, the name,
// then its property exceptions (paragraph, character; for a table style the table's
// first). Unused slots up to the fixed fifteen stay empty, as Word leaves them.
#include "formats/doc/stylesheet.h"

#include <cstdint>
#include <string>

#include "formats/common/byte_writer.h"
#include "formats/doc/font_table.h"
#include "formats/doc/sprm.h"

namespace plexidune::formats::doc {
namespace {

constexpr std::uint16_t kNoStyle = 0x0FFF;
constexpr std::uint16_t kStiMaxWhenSaved = 156;
constexpr std::uint16_t kFixedStyles = 15;
constexpr std::uint16_t kBuiltInNamesVersion = 4;

enum StyleKind : std::uint16_t {
  kParagraphStyle = 1,
  kCharacterStyle = 2,
  kTableStyle = 3,
  kListStyle = 4
};

// Style flags Word sets on its built-in styles.
constexpr std::uint16_t kLidsSetAndCopyLang = 0x000C;
constexpr std::uint16_t kInternalUse = 0x0400;
constexpr std::uint16_t kSemiHidden = 0x0100;
constexpr std::uint16_t kQuickFormat = 0x1000;
constexpr std::uint16_t kHasUpe = 0x4000;

struct Style {
  std::uint16_t sti;
  StyleKind kind;
  std::uint16_t base;
  std::uint16_t next;
  std::uint16_t firstWordFlags;  // bits above the 12-bit sti
  std::uint16_t styleFlags;
  std::u16string name;
  std::vector<std::vector<std::uint8_t>> exceptions;  // each without its size
};

std::vector<std::uint8_t> paragraphException(std::uint16_t istd, const Grpprl& g) {
  std::vector<std::uint8_t> out;
  out.reserve(g.bytes().size() + 2);
  appendLittleEndian(out, istd);
  out.insert(out.end(), g.bytes().begin(), g.bytes().end());
  return out;
}

Style normal() {
  Grpprl chp;
  chp.add(sprm::kCHps, 24)
      .add(sprm::kCLidBi, 0x0401)
      .add(sprm::kCHpsBi, 24)
      .add(sprm::kCRgLid0_80, 0x0409)
      .add(sprm::kCRgLid1_80, 0x0804)
      .add(sprm::kCRgLid0, 0x0409)
      .add(sprm::kCRgLid1, 0x0804);
  return {0,
          kParagraphStyle,
          kNoStyle,
          style::kNormal,
          kHasUpe >> 12,
          kLidsSetAndCopyLang | kInternalUse | kQuickFormat,
          u"Normal",
          {paragraphException(style::kNormal, Grpprl{}), chp.bytes()}};
}

// Word's built-in headings: sizes in half-points, bold, and italic or Arial for some.
Style heading(int level) {
  struct Look {
    std::uint16_t halfPoints;
    bool italic;
    bool arial;
    std::uint16_t before, after;
  };
  static constexpr Look kLooks[9] = {
      {32, false, true, 240, 60},  {28, true, true, 240, 60},  {26, false, true, 240, 60},
      {28, false, false, 240, 60}, {26, true, false, 240, 60}, {22, false, false, 240, 60},
      {24, false, false, 240, 60}, {24, true, false, 240, 60}, {22, false, true, 240, 60}};
  const Look& look = kLooks[level - 1];
  const auto istd = static_cast<std::uint16_t>(level);
  Grpprl pap;
  pap.add(sprm::kPFKeepFollow, 1)
      .add(sprm::kPDyaBefore, look.before)
      .add(sprm::kPDyaAfter, look.after)
      .add(sprm::kPOutLvl, static_cast<std::uint32_t>(level - 1));
  Grpprl chp;
  if (level < 7) chp.add(sprm::kCFBold, 1).add(sprm::kCFBoldBi, 1);
  if (look.italic) chp.add(sprm::kCFItalic, 1).add(sprm::kCFItalicBi, 1);
  if (look.arial) chp.add(sprm::kCRgFtc0, font::kArial).add(sprm::kCRgFtc2, font::kArial);
  if (level == 1) chp.add(sprm::kCHpsKern, 32);
  chp.add(sprm::kCHps, look.halfPoints).add(sprm::kCHpsBi, look.halfPoints);
  return {istd,
          kParagraphStyle,
          style::kNormal,
          style::kNormal,
          kHasUpe >> 12,
          kLidsSetAndCopyLang | kQuickFormat,
          u"heading " + std::u16string(1, static_cast<char16_t>(u'0' + level)),
          {paragraphException(istd, pap), chp.bytes()}};
}

Style defaultParagraphFont() {
  return {65,
          kCharacterStyle,
          kNoStyle,
          style::kDefaultParagraphFont,
          0,
          kLidsSetAndCopyLang | kInternalUse | kSemiHidden,
          u"Default Paragraph Font",
          {{}}};
}

// No indent and 108 twips of padding left and right, as Word's plain table style has.
Style tableNormal() {
  constexpr std::uint32_t kTwips = 3;  // unit of a preferred width
  auto padding = [](std::uint8_t sides, std::uint16_t twips) {
    std::vector<std::uint8_t> operand{0, 1, sides, kTwips};
    appendLittleEndian(operand, twips);
    return operand;
  };
  constexpr std::uint8_t kTopAndBottom = 0x05, kLeftAndRight = 0x0A;
  Grpprl tap;
  tap.add(sprm::kTWidthBefore, kTwips)
      .addVariable(sprm::kTCellPaddingDefault, padding(kLeftAndRight, 108))
      .addVariable(sprm::kTCellPaddingDefault, padding(kTopAndBottom, 0))
      .add(sprm::kTWidthIndent, kTwips);
  return {105,
          kTableStyle,
          kNoStyle,
          style::kTableNormal,
          0,
          kLidsSetAndCopyLang | kInternalUse | kSemiHidden,
          u"Table Normal",
          {tap.bytes(), paragraphException(style::kTableNormal, Grpprl{}), {}}};
}

Style noList() {
  return {107,        kListStyle,
          kNoStyle,   style::kNoList,
          0,          kInternalUse | kSemiHidden,
          u"No List", {paragraphException(style::kNoList, Grpprl{})}};
}

void writeStyle(ByteWriter& w, const Style& s) {
  ByteWriter std;
  std.u16(static_cast<std::uint16_t>(s.sti | (s.firstWordFlags << 12)));
  std.u16(static_cast<std::uint16_t>(s.kind | (s.base << 4)));
  std.u16(static_cast<std::uint16_t>(s.exceptions.size() | (s.next << 4)));
  const std::size_t sizeAt = std.size();
  std.u16(0);  // the style's whole size, filled in below
  std.u16(s.styleFlags);
  std.zeros(8);  // linked style, revision id, priority: none
  std.u16(static_cast<std::uint16_t>(s.name.size()));
  std.utf16(s.name);
  std.u16(0);
  for (const auto& upx : s.exceptions) {
    std.padTo(2);
    std.u16(static_cast<std::uint16_t>(upx.size()));
    std.append(upx);
  }
  std.padTo(2);
  std.patch16(sizeAt, static_cast<std::uint16_t>(std.size()));
  w.u16(static_cast<std::uint16_t>(std.size()));
  w.append(std.bytes());
}

std::vector<std::byte> builtStylesheet() {
  std::vector<Style> styles;
  styles.push_back(normal());
  for (int level = 1; level <= 9; ++level) styles.push_back(heading(level));
  styles.push_back(defaultParagraphFont());
  styles.push_back(tableNormal());
  styles.push_back(noList());

  ByteWriter w;
  ByteWriter info;
  info.u16(kFixedStyles);  // styles, counting the empty slots at the end
  info.u16(18);            // size of each style's fixed part
  info.u16(1);             // built-in style names are written
  info.u16(kStiMaxWhenSaved);
  info.u16(kFixedStyles);
  info.u16(kBuiltInNamesVersion);
  info.u16(font::kTimesNewRoman);  // default Latin font
  info.u16(font::kSimSun);         // default East Asian font
  info.u16(font::kTimesNewRoman);  // default font for other scripts
  info.u16(font::kTimesNewRoman);  // default complex-script font
  info.u16(4);                     // size of each latent style entry
  info.zeros(4 * std::size_t{kStiMaxWhenSaved});
  w.u16(static_cast<std::uint16_t>(info.size()));
  w.append(info.bytes());
  for (const Style& s : styles) writeStyle(w, s);
  for (std::size_t i = styles.size(); i < kFixedStyles; ++i) w.u16(0);
  return w.take();
}

// The same bytes for every document: laid out once, when the program starts, so that the
// processes it forks for its runs find them made.
const std::vector<std::byte> kStylesheet = builtStylesheet();

}  // namespace

std::vector<std::byte> stylesheet() { return kStylesheet; }

}  // namespace plexidune::formats::doc

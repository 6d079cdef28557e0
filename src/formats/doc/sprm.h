// The property modifiers (sprms) this writer uses, and how a list of them (a grpprl) is
// written: a 16-bit opcode whose top three bits say how long the operand is.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/common/byte_writer.h"

namespace plexidune::formats::doc {

namespace sprm {
// Character properties.
inline constexpr std::uint16_t kCFBold = 0x0835;
inline constexpr std::uint16_t kCFItalic = 0x0836;
inline constexpr std::uint16_t kCFBoldBi = 0x085C;
inline constexpr std::uint16_t kCFItalicBi = 0x085D;
inline constexpr std::uint16_t kCHps = 0x4A43;
inline constexpr std::uint16_t kCHpsBi = 0x4A61;
inline constexpr std::uint16_t kCHpsKern = 0x484B;
inline constexpr std::uint16_t kCRgFtc0 = 0x4A4F;  // Latin font
inline constexpr std::uint16_t kCRgFtc1 = 0x4A50;  // East Asian font
inline constexpr std::uint16_t kCRgFtc2 = 0x4A51;  // other scripts
inline constexpr std::uint16_t kCRgLid0_80 = 0x486D;
inline constexpr std::uint16_t kCRgLid1_80 = 0x486E;
inline constexpr std::uint16_t kCRgLid0 = 0x4873;
inline constexpr std::uint16_t kCRgLid1 = 0x4874;
inline constexpr std::uint16_t kCLidBi = 0x485F;
inline constexpr std::uint16_t kCIdctHint = 0x286F;
// Paragraph properties.
inline constexpr std::uint16_t kPFKeepFollow = 0x2406;
inline constexpr std::uint16_t kPDyaBefore = 0xA413;
inline constexpr std::uint16_t kPDyaAfter = 0xA414;
inline constexpr std::uint16_t kPFInTable = 0x2416;
inline constexpr std::uint16_t kPFTtp = 0x2417;
inline constexpr std::uint16_t kPOutLvl = 0x2640;
inline constexpr std::uint16_t kPFInnerTableCell = 0x244B;
inline constexpr std::uint16_t kPFInnerTtp = 0x244C;
inline constexpr std::uint16_t kPItap = 0x6649;
inline constexpr std::uint16_t kPHugePapx = 0x6646;  // the sprms live in the Data stream
// Table properties.
inline constexpr std::uint16_t kTDxaGapHalf = 0x9602;
inline constexpr std::uint16_t kTTableBorders80 = 0xD605;
inline constexpr std::uint16_t kTDefTable = 0xD608;
inline constexpr std::uint16_t kTWidthBefore = 0xF617;
inline constexpr std::uint16_t kTCellPaddingDefault = 0xD634;
inline constexpr std::uint16_t kTWidthIndent = 0xF661;
// Section properties.
inline constexpr std::uint16_t kSDyaHdrTop = 0xB017;
inline constexpr std::uint16_t kSDyaHdrBottom = 0xB018;
inline constexpr std::uint16_t kSXaPage = 0xB01F;
inline constexpr std::uint16_t kSYaPage = 0xB020;
inline constexpr std::uint16_t kSDxaLeft = 0xB021;
inline constexpr std::uint16_t kSDxaRight = 0xB022;
inline constexpr std::uint16_t kSDyaTop = 0x9023;
inline constexpr std::uint16_t kSDyaBottom = 0x9024;
inline constexpr std::uint16_t kSDzaGutter = 0xB025;
inline constexpr std::uint16_t kSDxaColumns = 0x900C;
}  // namespace sprm

// A grpprl under construction. The operand size follows from the opcode, so callers
// cannot write one of the wrong length.
class Grpprl {
 public:
  Grpprl& add(std::uint16_t opcode, std::uint32_t operand) {
    opcode16(opcode);
    switch (opcode >> 13) {
      case 0:
      case 1:
        bytes_.push_back(static_cast<std::uint8_t>(operand));
        break;
      case 2:
      case 4:
      case 5:
        le(operand, 2);
        break;
      case 3:
        le(operand, 4);
        break;
      case 7:
        le(operand, 3);
        break;
      default:  // variable-length operands go through addVariable
        break;
    }
    return *this;
  }
  // A variable-length operand behind a one-byte size.
  Grpprl& addVariable(std::uint16_t opcode, const std::vector<std::uint8_t>& operand) {
    opcode16(opcode);
    bytes_.push_back(static_cast<std::uint8_t>(operand.size()));
    bytes_.insert(bytes_.end(), operand.begin(), operand.end());
    return *this;
  }
  // The table definition's operand carries its own two-byte size, one more than the
  // bytes that follow it.
  Grpprl& addTableDefinition(const std::vector<std::uint8_t>& operand) {
    opcode16(sprm::kTDefTable);
    le(static_cast<std::uint32_t>(operand.size() + 1), 2);
    bytes_.insert(bytes_.end(), operand.begin(), operand.end());
    return *this;
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  void opcode16(std::uint16_t opcode) { le(opcode, 2); }
  void le(std::uint32_t v, std::size_t n) { appendLittleEndian(bytes_, v, n); }
  std::vector<std::uint8_t> bytes_;
};

}  // namespace plexidune::formats::doc

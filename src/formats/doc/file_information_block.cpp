// A Word 97 FIB (nFib 0x00C1 with no newer extensions) with the table stream named
// "1Table", and the fixed values Word writes where the field is only historical.
#include "formats/doc/file_information_block.h"

#include "formats/common/byte_writer.h"

namespace plexidune::formats::doc {

std::vector<std::byte> fileInformationBlock(const FibContents& c) {
  ByteWriter w;
  constexpr std::uint16_t kWordBinaryFile = 0xA5EC, kWord97 = 0x00C1, kEnglishUs = 0x0409;
  constexpr std::uint16_t kTableStreamOne = 0x0200, kExtendedCharacters = 0x1000;
  w.u16(kWordBinaryFile);
  w.u16(kWord97);
  w.u16(0);  // unused
  w.u16(kEnglishUs);
  w.u16(0);  // no autotext
  w.u16(kTableStreamOne | kExtendedCharacters);
  w.u16(0x00BF);  // oldest format this file stays readable by
  w.u32(0);       // not encrypted
  w.u8(0);        // written on Windows
  w.u8(0x10);     // as Word sets it
  w.u16(0);
  w.u16(0);
  w.u32(c.textStart);  // Word still records the text's extent here
  w.u32(c.textEnd);

  constexpr std::uint16_t kWordCreator = 0x6A62;
  w.u16(14);
  w.u16(kWordCreator);
  w.u16(kWordCreator);
  w.zeros(2 * 11);
  w.u16(kEnglishUs);  // East Asian install language

  constexpr std::uint32_t kNoPage = 0x000FFFFF;
  w.u16(22);
  w.u32(c.streamEnd);
  w.u32(0);
  w.u32(0);
  w.u32(c.mainTextLength);
  w.zeros(4 * 7);  // footnotes, headers, comments, endnotes, text boxes: none
  w.u32(kNoPage);
  w.u32(0);
  w.u32(0);
  w.u32(kNoPage);
  w.u32(0);
  w.u32(0);
  w.u32(kNoPage);
  w.zeros(4 * 4);

  w.u16(static_cast<std::uint16_t>(fib::kPairs));
  for (const FcLcb& p : c.pairs) {
    w.u32(p.fc);
    w.u32(p.lcb);
  }
  w.u16(0);  // no newer extensions
  return w.take();
}

}  // namespace plexidune::formats::doc

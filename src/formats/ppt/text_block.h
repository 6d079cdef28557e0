// One text of a shape as stored: its characters and the fields (slide number, date,
// header, footer) that stand in it as metacharacters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/ppt/record.h"
#include "formats/ppt/symbol_fonts.h"

namespace plexidune::formats::ppt {

struct TextField {
  enum class Kind { SlideNumber, DateTime, GenericDate, Header, Footer };
  Kind kind = Kind::SlideNumber;
  std::int32_t position = 0;  // of the metacharacter in the stored text
  int format = 0;             // date and time format, for DateTime
};

// A stretch of a text's characters and the fonts (indexes into the presentation's fonts,
// -1 for none named) they are drawn in: `font` for its other characters, and for its
// private-use characters `symbolFont` where it names one, else `font`.
struct SymbolRun {
  std::uint32_t length = 0;
  std::int32_t font = -1;
  std::int32_t symbolFont = -1;
};

struct TextBlock {
  std::u16string stored;  // as stored, trailing paragraph mark and all
  std::vector<TextField> fields;
  // The Windows language id of the text's first run, as its TextSpecInfoAtom says; 0 when
  // it says none. The text's date fields are spelled in it.
  std::uint16_t language = 0;
  // Only for a text some of whose runs are in a symbol font: its character runs' fonts.
  std::vector<SymbolRun> symbolRuns = {};
};

// The language id a TextSIException gives, 0 when it gives none.
std::uint16_t exceptionLanguage(ByteCursor& exception);

// Gathers text blocks from a run of sibling records: each TextHeaderAtom opens a block,
// the character and metacharacter atoms after it belong to it.
class TextBlockCollector {
 public:
  // `fonts`: the presentation's fonts, to know the texts whose symbols need their runs' fonts
  // (null: none does).
  explicit TextBlockCollector(const std::vector<SymbolFont>* fonts = nullptr);
  void add(const Record& record);
  // Atoms found before any TextHeaderAtom still count as a block of their own.
  std::vector<TextBlock>& blocks() { return blocks_; }

 private:
  TextBlock& current();
  std::vector<TextBlock> blocks_;
  const std::vector<SymbolFont>* fonts_ = nullptr;  // null when the deck has no symbol font
};

// Decodes a TextCharsAtom (UTF-16) or TextBytesAtom (the low bytes of UTF-16) body.
std::u16string decodeText(const Record& atom);
// The same, appended to `out`.
void appendText(const Record& atom, std::u16string& out);

}  // namespace plexidune::formats::ppt

// One text of a shape as stored: its characters and the fields (slide number, date,
// header, footer) that stand in it as metacharacters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/ppt/record.h"

namespace plexidune::formats::ppt {

struct TextField {
  enum class Kind { SlideNumber, DateTime, GenericDate, Header, Footer };
  Kind kind = Kind::SlideNumber;
  std::int32_t position = 0;  // of the metacharacter in the stored text
  int format = 0;             // date and time format, for DateTime
};

struct TextBlock {
  std::u16string stored;  // as stored, trailing paragraph mark and all
  std::vector<TextField> fields;
  // The Windows language id of the text's first run, as its TextSpecInfoAtom says; 0 when
  // it says none. The text's date fields are spelled in it.
  std::uint16_t language = 0;
};

// The language id a TextSIException gives, 0 when it gives none.
std::uint16_t exceptionLanguage(ByteCursor& exception);

// Gathers text blocks from a run of sibling records: each TextHeaderAtom opens a block,
// the character and metacharacter atoms after it belong to it.
class TextBlockCollector {
 public:
  void add(const Record& record);
  // Atoms found before any TextHeaderAtom still count as a block of their own.
  std::vector<TextBlock>& blocks() { return blocks_; }

 private:
  TextBlock& current();
  std::vector<TextBlock> blocks_;
};

// Decodes a TextCharsAtom (UTF-16) or TextBytesAtom (the low bytes of UTF-16) body.
std::u16string decodeText(const Record& atom);
// The same, appended to `out`.
void appendText(const Record& atom, std::u16string& out);

}  // namespace plexidune::formats::ppt

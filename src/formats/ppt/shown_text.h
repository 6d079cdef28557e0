// Turns a stored text into what PowerPoint's TextRange.Text gives: fields filled in, the
// trailing paragraph mark dropped.
#pragma once

#include <string>

#include "formats/ppt/date_time_format.h"
#include "formats/ppt/headers_footers.h"
#include "formats/ppt/presentation_reader.h"
#include "formats/ppt/symbol_fonts.h"
#include "formats/ppt/text_block.h"

namespace plexidune::formats::ppt {

// How many characters of text the whole model may still take. A hostile file can point
// many shapes at one long text or fill a text with fields that each show a long footer;
// the budget keeps the model within a small multiple of the file's size.
class TextBudget {
 public:
  explicit TextBudget(std::size_t characters) : remaining_(characters) {}
  bool take(std::size_t characters) {
    if (characters > remaining_) {
      remaining_ = 0;
      return false;
    }
    remaining_ -= characters;
    return true;
  }

 private:
  std::size_t remaining_;
};

// What the fields of one slide or notes page show.
struct FieldValues {
  int slideNumber = 1;
  const HeadersFooters* headersFooters = nullptr;  // may be null
  ReadOptions now;
  TextBudget* budget = nullptr;  // null: no limit
  // The presentation's language, for date fields in texts that name none.
  std::uint16_t language = kUnitedStatesEnglish;
  // The presentation's fonts by index, as symbol fonts; null or short: none is one.
  const std::vector<SymbolFont>* fonts = nullptr;
};

// The date the header and footer settings show, in `language` (0: the presentation's).
std::u16string dateFieldText(const FieldValues& values, std::uint16_t language = 0);
std::u16string showText(const TextBlock& block, const FieldValues& values);
// The same for a block no longer needed: a text without fields is handed over, not copied.
std::u16string showText(TextBlock&& block, const FieldValues& values);

}  // namespace plexidune::formats::ppt

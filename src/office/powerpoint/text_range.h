// PowerPoint's TextRange object: a run of a shape's text, its words, paragraphs and
// characters, and selecting or copying it. Its default member is Text, so a range used as a
// string is its text.
#pragma once

#include <string_view>
#include <vector>

#include "office/powerpoint/addresses.h"
#include "office/powerpoint/text_units.h"
#include "platform/automation/member_table.h"

namespace plexidune::powerpoint {

class TextRange : public automation::Dispatch<TextRange> {
 public:
  explicit TextRange(TextAddress address) : address_(std::move(address)) {}
  static const automation::MemberTable<TextRange>& members();
  std::u16string className() const override { return u"TextRange"; }

 private:
  // Words(Start, Length), Paragraphs(...) and Characters(...), cut by `unitsOf`.
  automation::Variant subRange(automation::Arguments& args,
                               std::vector<TextSpan> (*unitsOf)(std::u16string_view),
                               std::u16string_view where) const;

  TextAddress address_;
};

}  // namespace plexidune::powerpoint

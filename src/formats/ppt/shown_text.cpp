// Field substitution: each metacharacter atom names one character of the stored text
// (PowerPoint stores '*' there) that the field's current value replaces.
#include "formats/ppt/shown_text.h"

#include <algorithm>
#include <string_view>

#include "formats/ppt/date_time_format.h"

namespace plexidune::formats::ppt {

namespace {

std::u16string number(int value) {
  std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string dateFieldText(const FieldValues& values, std::uint16_t language) {
  const HeadersFooters* hf = values.headersFooters;
  if (hf && hf->hasUserDate && !hf->hasTodayDate) {
    if (values.budget && !values.budget->take(hf->userDate.size())) return {};
    return hf->userDate;
  }
  return formatDateTime(hf ? hf->dateFormat : 0, values.now,
                        language != 0 ? language : values.language);
}

std::u16string showText(const TextBlock& block, const FieldValues& values) {
  // The last paragraph's mark is implied, not stored (the paragraph runs cover one character
  // more than the text): a stored '\r' at the end begins an empty last paragraph, which the
  // text keeps, as PowerPoint's TextRange does.
  std::u16string_view stored = block.stored;
  if (block.fields.empty()) return std::u16string(stored);

  std::vector<TextField> fields = block.fields;
  std::stable_sort(fields.begin(), fields.end(),
                   [](const TextField& a, const TextField& b) { return a.position < b.position; });
  // One pass, so a text full of fields costs no more than what it shows.
  std::u16string text;
  text.reserve(stored.size());
  std::size_t copied = 0;
  const HeadersFooters* hf = values.headersFooters;
  const std::uint16_t language = block.language != 0 ? block.language : values.language;
  for (const TextField& field : fields) {
    if (field.position < 0) continue;
    auto position = static_cast<std::size_t>(field.position);
    if (position >= stored.size()) break;
    if (position < copied) continue;  // two fields claiming one character
    std::u16string generated;
    std::u16string_view shown;
    switch (field.kind) {
      case TextField::Kind::SlideNumber:
        shown = generated = number(values.slideNumber);
        break;
      case TextField::Kind::DateTime:
        shown = generated = formatDateTime(field.format, values.now, language);
        break;
      case TextField::Kind::GenericDate:
        shown = generated = dateFieldText(values, language);
        break;
      case TextField::Kind::Header:
        if (hf) shown = hf->header;
        break;
      case TextField::Kind::Footer:
        if (hf) shown = hf->footer;
        break;
    }
    if (values.budget && !values.budget->take(shown.size())) break;
    text.append(stored.substr(copied, position - copied));
    text.append(shown);
    copied = position + 1;
  }
  text.append(stored.substr(copied));
  return text;
}

std::u16string showText(TextBlock&& block, const FieldValues& values) {
  if (block.fields.empty()) return std::move(block.stored);
  return showText(static_cast<const TextBlock&>(block), values);
}

}  // namespace plexidune::formats::ppt

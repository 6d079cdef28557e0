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

// The block with each symbol that has a Unicode character replaced by that character, and
// its fields moved past the second halves of the characters beyond the Basic Multilingual
// Plane. A symbol is a private-use character in a run whose symbol font (or else font) is a
// symbol font, or a character of one byte in a run whose font is one: the font draws its own
// symbol for that byte.
TextBlock withUnicodeSymbols(const TextBlock& block, const std::vector<SymbolFont>* fonts) {
  TextBlock mapped;
  mapped.fields = block.fields;
  mapped.language = block.language;
  if (!fonts) {
    mapped.stored = block.stored;
    return mapped;
  }
  const std::u16string& stored = block.stored;
  std::u16string& out = mapped.stored;
  out.reserve(stored.size());
  std::vector<std::size_t> widened;  // stored positions of the characters that take two units
  auto symbolFont = [&](std::int32_t font) {
    return font >= 0 && static_cast<std::size_t>(font) < fonts->size()
               ? (*fonts)[static_cast<std::size_t>(font)]
               : SymbolFont::None;
  };
  std::size_t start = 0;
  for (const SymbolRun& run : block.symbolRuns) {
    const std::size_t end = std::min(stored.size(), start + run.length);
    const SymbolFont font = symbolFont(run.font);
    const SymbolFont privateUse = run.symbolFont >= 0 ? symbolFont(run.symbolFont) : font;
    for (std::size_t i = start; i < end; ++i) {
      const char16_t c = stored[i];
      char32_t unicode = 0;
      if (c >= 0xF020 && c <= 0xF0FF)
        unicode = unicodeForSymbol(privateUse, c);
      else if (c >= 0x20 && c <= 0xFF && font != SymbolFont::None)
        unicode = unicodeForSymbol(font, static_cast<char16_t>(0xF000 + c));
      if (unicode >= 0x10000) {
        out.push_back(static_cast<char16_t>(0xD800 + ((unicode - 0x10000) >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + ((unicode - 0x10000) & 0x3FF)));
        widened.push_back(i);
      } else {
        out.push_back(unicode ? static_cast<char16_t>(unicode) : c);
      }
    }
    start = end;
  }
  out.append(stored, std::min(start, stored.size()));
  if (!widened.empty())
    for (TextField& field : mapped.fields) {
      if (field.position < 0) continue;
      const auto before = std::lower_bound(widened.begin(), widened.end(),
                                           static_cast<std::size_t>(field.position)) -
                          widened.begin();
      field.position += static_cast<std::int32_t>(before);
    }
  return mapped;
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
  if (!block.symbolRuns.empty()) return showText(withUnicodeSymbols(block, values.fonts), values);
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
  if (block.fields.empty() && block.symbolRuns.empty()) return std::move(block.stored);
  return showText(static_cast<const TextBlock&>(block), values);
}

}  // namespace plexidune::formats::ppt

// Symbol fonts: the characters a deck types in Symbol or Wingdings are private-use code
// points (U+F020 to U+F0FF, the font's own byte after U+F000), which any other font shows as
// nothing. Where the symbol has a character of its own in Unicode, the text can carry that.
#pragma once

#include <string_view>

namespace plexidune::formats::ppt {

enum class SymbolFont : unsigned char { None, Symbol, Wingdings };

// The symbol font a font's face name is, if any.
SymbolFont symbolFontNamed(std::u16string_view face);

// The Unicode character that stands for `character` in `font` (beyond the Basic
// Multilingual Plane for some of Wingdings' pictographs); 0 when it has none or is not one of
// the font's private-use characters.
char32_t unicodeForSymbol(SymbolFont font, char16_t character);

}  // namespace plexidune::formats::ppt

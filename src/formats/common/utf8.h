// UTF-16 text as UTF-8 bytes, for the formats that store text that way.
#pragma once

#include <string>
#include <string_view>

namespace plexidune::formats {

// Appends `c` to `out` as UTF-8.
inline void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Calls `each` with every character of `s`; an unpaired surrogate comes as U+FFFD, so that
// whatever is made of the characters is valid UTF-8.
template <typename Each>
void forEachCharacter(std::u16string_view s, Each&& each) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    else if (c >= 0xD800 && c <= 0xDFFF)
      c = 0xFFFD;
    each(c);
  }
}

inline std::string toUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  forEachCharacter(s, [&](char32_t c) { appendUtf8(out, c); });
  return out;
}

}  // namespace plexidune::formats

// The program's one UTF-8 encoder: from UTF-16 text, or a code point at a time. The
// document writer stores property strings with it, and the automation layer meets file
// names, the terminal and Qt with it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace plexidune::formats {

// Appends the UTF-8 form of `cp` (at most U+10FFFF). A surrogate code point gets its
// three-byte form: a caller that must write valid UTF-8 replaces lone surrogates first.
inline void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

inline bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The code point at in[i], pairing surrogates, and how many units it takes; a lone
// surrogate comes back as itself.
inline std::pair<char32_t, std::size_t> codePointAt(std::u16string_view in, std::size_t i) {
  const char32_t c = in[i];
  if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF)
    return {0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00), 2};
  return {c, 1};
}

// UTF-16 text as UTF-8. Lone surrogates become U+FFFD, so the bytes are always valid UTF-8.
inline std::string utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto [cp, length] = codePointAt(text, i);
    appendUtf8(out, isSurrogate(cp) ? 0xFFFD : cp);
    i += length;
  }
  return out;
}

// Appends `cp` (at most U+10FFFF) to UTF-16 text: a surrogate pair above the Basic
// Multilingual Plane.
inline void appendUtf16(std::u16string& out, char32_t cp) {
  if (cp >= 0x10000) {
    out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

// Calls `each` with every character of `text`; a lone surrogate comes as U+FFFD, so that
// whatever is made of the characters is valid UTF-8.
template <typename Each>
void forEachCharacter(std::u16string_view text, Each&& each) {
  for (std::size_t i = 0; i < text.size();) {
    const auto [cp, length] = codePointAt(text, i);
    each(isSurrogate(cp) ? char32_t{0xFFFD} : cp);
    i += length;
  }
}

}  // namespace plexidune::formats

// UTF-8 <-> UTF-16 conversion (the encoding is the formats layer's one encoder) and
// case-insensitive name comparison.
#include "platform/automation/text.h"

#include <cstdint>
#include <utility>

#include "formats/common/utf8.h"

namespace plexidune::automation {

using formats::appendUtf8;
using formats::codePointAt;

namespace {

// The code point of the well-formed UTF-8 sequence at in[i], and its length; a length of 0
// when the bytes there are not one (overlong forms and encoded surrogates included).
std::pair<char32_t, std::size_t> decodeAt(std::string_view in, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(in[i]);
  if (b0 < 0x80) return {b0, 1};
  std::size_t len = 0;
  if ((b0 & 0xE0) == 0xC0)
    len = 2;
  else if ((b0 & 0xF0) == 0xE0)
    len = 3;
  else if ((b0 & 0xF8) == 0xF0)
    len = 4;
  if (len == 0 || i + len > in.size()) return {0, 0};
  char32_t value = b0 & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(in[i + k]);
    if ((b & 0xC0) != 0x80) return {0, 0};
    value = (value << 6) | (b & 0x3F);
  }
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kMinimum[len] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return {0, 0};
  return {value, len};
}

void appendUtf16(std::u16string& out, char32_t cp) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

// A byte that is not UTF-8, as a file name carries it through UTF-16.
bool isEscapedByte(char32_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

}  // namespace

std::u16string utf16(std::string_view in) {
  std::u16string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    auto [cp, len] = decodeAt(in, i);
    appendUtf16(out, len ? cp : 0xFFFD);
    i += len ? len : 1;
  }
  return out;
}

std::string utf8(std::u16string_view in) { return formats::utf8(in); }

std::u16string pathUtf16(std::string_view in) {
  std::u16string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    auto [cp, len] = decodeAt(in, i);
    if (len == 0) {
      // Only bytes from 0x80 up can fail to decode, so the escape stays inside DC80..DCFF.
      out.push_back(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(in[i])));
      ++i;
    } else {
      appendUtf16(out, cp);
      i += len;
    }
  }
  return out;
}

std::string pathBytes(std::u16string_view in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    auto [cp, len] = codePointAt(in, i);
    if (isEscapedByte(cp))
      out.push_back(static_cast<char>(cp - 0xDC00));
    else
      appendUtf8(out, cp);  // a surrogate of another kind gets its three-byte form
    i += len;
  }
  return out;
}

std::u16string readable(std::u16string_view in) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    auto [cp, len] = codePointAt(in, i);
    if (isEscapedByte(cp)) {
      const unsigned byte = cp - 0xDC00;
      out += u"\\x";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      out.push_back(u'\uFFFD');
    } else {
      out.append(in.substr(i, len));
    }
    i += len;
  }
  return out;
}

std::string readableName(std::string_view bytes) { return utf8(readable(pathUtf16(bytes))); }

static char16_t upper(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  // Latin-1 lower-case letters, except the division sign and ÿ (whose capital lies elsewhere).
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
  return c;
}

std::u16string upperCase(std::u16string_view text) {
  std::u16string out(text);
  for (auto& c : out) c = upper(c);
  return out;
}

std::uint32_t hashIgnoringCase(std::u16string_view text) {
  // FNV-1a over the units with the bit that tells a letter's cases apart (0x20, in ASCII
  // and Latin-1 alike) set: names equal in any case hash alike, and the few other names
  // that the folding makes alike are told apart by the comparison after the lookup.
  std::uint32_t hash = 2166136261u;
  for (char16_t c : text) hash = (hash ^ (c | 0x20u)) * 16777619u;
  return hash;
}

bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && upper(a[i]) != upper(b[i])) return false;
  return true;
}

}  // namespace plexidune::automation

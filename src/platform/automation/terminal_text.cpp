// File names and messages made safe for a terminal.
#include "platform/automation/terminal_text.h"

#include <cstdint>

#include "platform/automation/text.h"

namespace plexidune::automation {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool isEscapedByte(char32_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// The code point at `i` of UTF-16 text, and how many units it takes.
std::pair<char32_t, std::size_t> at(std::u16string_view text, std::size_t i) {
  const char32_t c = text[i];
  if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
      text[i + 1] <= 0xDFFF)
    return {0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00), 2};
  return {c, 1};
}

void appendOctal(std::string& out, unsigned byte) {
  out += '\\';
  out += static_cast<char>('0' + ((byte >> 6) & 7));
  out += static_cast<char>('0' + ((byte >> 3) & 7));
  out += static_cast<char>('0' + (byte & 7));
}

// The shell's name for a character inside $'...'.
void appendShellEscape(std::string& out, char32_t c) {
  switch (c) {
    case '\a':
      out += "\\a";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\v':
      out += "\\v";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\r':
      out += "\\r";
      return;
    default:
      break;
  }
  if (isEscapedByte(c)) return appendOctal(out, static_cast<unsigned>(c - 0xDC00));
  if (c < 0x80) return appendOctal(out, static_cast<unsigned>(c));
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
}

}  // namespace

bool isUnsafeOnTerminal(char32_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

std::string quotedName(std::u16string_view name) {
  bool unsafe = false;
  for (std::size_t i = 0; i < name.size() && !unsafe;) {
    auto [c, length] = at(name, i);
    unsafe = isUnsafeOnTerminal(c);
    i += length;
  }
  if (!unsafe) return utf8(readable(name));

  // 'safe run'$'\033''safe run', with a quote itself as \' between the quoted runs.
  std::string out;
  bool inQuotes = false, inEscapes = false;
  for (std::size_t i = 0; i < name.size();) {
    auto [c, length] = at(name, i);
    const bool special = isUnsafeOnTerminal(c) || isEscapedByte(c);
    if (special) {
      if (inQuotes) out += '\'', inQuotes = false;
      if (!inEscapes) out += "$'", inEscapes = true;
      appendShellEscape(out, c);
    } else {
      if (inEscapes) out += '\'', inEscapes = false;
      if (c == '\'') {
        if (inQuotes) out += '\'', inQuotes = false;
        out += "\\'";
      } else {
        if (!inQuotes) out += '\'', inQuotes = true;
        out += utf8(name.substr(i, length));
      }
    }
    i += length;
  }
  if (inQuotes || inEscapes) out += '\'';
  return out;
}

std::string escapedForTerminal(std::string_view text, bool keepNewlines) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    // C1 controls are C2 80..9F; the bidirectional controls E2 80 AA..AE and E2 81 A6..A9.
    char32_t c = b;
    std::size_t length = 1;
    if (b == 0xC2 && i + 1 < text.size()) {
      const unsigned char n = static_cast<unsigned char>(text[i + 1]);
      if (n >= 0x80 && n <= 0x9F) c = n, length = 2;
    } else if (b == 0xE2 && i + 2 < text.size()) {
      const unsigned char n = static_cast<unsigned char>(text[i + 1]);
      const unsigned char m = static_cast<unsigned char>(text[i + 2]);
      if (n == 0x80 || n == 0x81) {
        const char32_t candidate = 0x2000 | ((n & 0x3F) << 6) | (m & 0x3F);
        if ((m & 0xC0) == 0x80 && isUnsafeOnTerminal(candidate)) c = candidate, length = 3;
      }
    }
    const bool passes = c == '\t' || (c == '\n' && keepNewlines);
    if (length == 1 && (b >= 0x80 || passes || !isUnsafeOnTerminal(c))) {
      out += static_cast<char>(b);
    } else if (c < 0x80) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += "\\u{";
      bool started = false;
      for (int shift = 12; shift >= 0; shift -= 4) {
        const unsigned digit = (c >> shift) & 0xF;
        if (digit || started || shift == 0) out += kHex[digit], started = true;
      }
      out += '}';
    }
    i += length;
  }
  return out;
}

}  // namespace plexidune::automation

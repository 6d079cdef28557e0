// Reading a list of names: its encoding decided once for the whole list (a byte-order mark;
// else UTF-8 when every byte of it is; else the system's code page), then its names split
// and decoded one by one, so that a name that cannot be read fails by its line alone.
#include "convert/name_list.h"

#include <cstdint>
#include <string_view>

#include "platform/automation/text.h"

namespace plexidune::convert {

namespace {

using automation::pathBytes;

enum class Encoding { Utf8, Utf16LE, Utf16BE, CodePage };

bool validUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = c < 0x80         ? 1
                         : (c >> 5) == 6  ? 2
                         : (c >> 4) == 14 ? 3
                         : (c >> 3) == 30 ? 4
                                          : 0;
    if (length == 0 || i + length > text.size()) return false;
    std::uint32_t code = length == 1 ? c : c & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode's are no UTF-8.
    static const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// UTF-16 text into a name; false for a lone surrogate, which no file name can hold.
bool fromUtf16(std::string_view bytes, bool bigEndian, std::string& name) {
  if (bytes.size() % 2 != 0) return false;
  std::u16string text;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]),
               b = static_cast<unsigned char>(bytes[i + 1]);
    text.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      return false;
    }
  }
  name = pathBytes(text);
  return true;
}

// The list's pieces between separators: NUL characters when it holds any, else line ends.
struct Piece {
  std::string_view bytes;
  std::size_t line;
};

std::vector<Piece> split(std::string_view text, std::size_t unit, bool bigEndian) {
  auto at = [&](std::size_t i) -> unsigned {
    if (unit == 1) return static_cast<unsigned>(static_cast<unsigned char>(text[i]));
    const auto a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(text[i + 1]);
    return bigEndian ? (a << 8u) | b : (b << 8u) | a;
  };
  const std::size_t units = text.size() / unit;
  bool nul = false;
  for (std::size_t i = 0; i < units && !nul; ++i) nul = at(i * unit) == 0;
  const unsigned separator = nul ? 0 : '\n';
  std::vector<Piece> pieces;
  std::size_t start = 0, line = 1;
  for (std::size_t i = 0; i <= units; ++i) {
    if (i < units && at(i * unit) != separator) continue;
    std::size_t end = i;
    // A line written on Windows ends in CR LF: the CR is no part of the name.
    if (!nul && end > start && at((end - 1) * unit) == '\r') --end;
    if (end > start) pieces.push_back({text.substr(start * unit, (end - start) * unit), line});
    start = i + 1;
    ++line;
  }
  return pieces;
}

}  // namespace

std::vector<ListedName> decodeNameList(const std::string& bytes) {
  std::string_view text = bytes;
  Encoding encoding = Encoding::Utf8;
  bool marked = true;
  if (text.starts_with("\xEF\xBB\xBF")) {
    text.remove_prefix(3);
  } else if (text.starts_with("\xFF\xFE")) {
    encoding = Encoding::Utf16LE;
    text.remove_prefix(2);
  } else if (text.starts_with("\xFE\xFF")) {
    encoding = Encoding::Utf16BE;
    text.remove_prefix(2);
  } else {
    marked = false;
    if (!validUtf8(text)) encoding = Encoding::CodePage;
  }
  const bool wide = encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE;
  const bool bigEndian = encoding == Encoding::Utf16BE;
  std::vector<ListedName> names;
  for (const Piece& piece : split(text, wide ? 2 : 1, bigEndian)) {
    ListedName entry{{}, piece.line, {}};
    switch (encoding) {
      case Encoding::Utf8:
        // Without a mark, every byte of the list is UTF-8 already; with one, each name must be.
        if (!marked || validUtf8(piece.bytes))
          entry.name = piece.bytes;
        else
          entry.error = "the name is not UTF-8, which the list's byte-order mark says it is";
        break;
      case Encoding::Utf16LE:
      case Encoding::Utf16BE:
        if (!fromUtf16(piece.bytes, bigEndian, entry.name))
          entry.error = "the name is not UTF-16, which the list's byte-order mark says it is";
        break;
      case Encoding::CodePage:
        if (!fromSystemCodePage(std::string(piece.bytes), entry.name))
          entry.error = "the name is neither UTF-8 nor text of the system's code page (" +
                        systemCodePageName() + ")";
        break;
    }
    names.push_back(std::move(entry));
  }
  return names;
}

}  // namespace plexidune::convert

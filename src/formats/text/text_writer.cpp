// The text is gathered as UTF-16, the form the model holds, and encoded at the end.
#include "formats/text/text_writer.h"

#include <string>

#include "formats/common/utf8.h"
#include "formats/doc/table_layout.h"

namespace plexidune::formats::text {
namespace {

using doc::GridPosition;

constexpr std::u16string_view kLineEnd = u"\r\n";

void appendText(std::u16string& out, std::u16string_view text) {
  for (char16_t c : text) {
    if (c == u'\v')
      out += kLineEnd;
    else if (c < 0x20 && c != u'\t')
      out += u' ';
    else
      out += c;
  }
}

void appendTable(std::u16string& out, const doc::Table& given) {
  const doc::TableLayout layout(given);
  for (int r = 0; r < layout.rows(); ++r) {
    bool first = true;
    for (int c = 0; c < layout.columns(); ++c) {
      const GridPosition& at = layout.at(r, c);
      // A cell merged across columns is one cell; one continued from the row above keeps a
      // cell of its own in each row, empty.
      if (layout.coveredFromLeft(r, c)) continue;
      if (!first) out += u'\t';
      first = false;
      if (at.kind != GridPosition::Kind::Anchor) continue;
      const auto& paragraphs = layout.cell(at).paragraphs;
      for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) out += kLineEnd;
        appendText(out, paragraphs[i].text);
      }
    }
    out += kLineEnd;
  }
}

}  // namespace

std::vector<std::byte> writeText(const doc::Document& document, TextEncoding encoding) {
  std::u16string text;
  for (const doc::Block& block : document.blocks) {
    if (const auto* paragraph = std::get_if<doc::Paragraph>(&block)) {
      appendText(text, paragraph->text);
      text += kLineEnd;
    } else {
      appendTable(text, *std::get<Boxed<doc::Table>>(block));
    }
  }
  std::vector<std::byte> bytes;
  auto put = [&](unsigned value) { bytes.push_back(static_cast<std::byte>(value)); };
  if (encoding == TextEncoding::Utf8) {
    const std::string utf8 = formats::utf8(text);
    bytes.reserve(utf8.size() + 3);
    for (unsigned b : {0xEFu, 0xBBu, 0xBFu}) put(b);
    for (char c : utf8) put(static_cast<unsigned char>(c));
  } else {
    bytes.reserve(2 * text.size() + 2);
    put(0xFF);
    put(0xFE);
    forEachCharacter(text, [&](char32_t c) {
      auto unit = [&](char32_t u) {
        put(u & 0xFF);
        put(u >> 8);
      };
      if (c >= 0x10000) {
        unit(0xD800 + ((c - 0x10000) >> 10));
        unit(0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        unit(c);
      }
    });
  }
  return bytes;
}

}  // namespace plexidune::formats::text

// Reading a document model out as Word's text.
#include "office/word/document_text.h"

#include <algorithm>
#include <variant>
#include <vector>

#include "formats/doc/table_grid.h"

namespace plexidune::word {

namespace doc = formats::doc;

namespace {

constexpr std::u16string_view kCellMark = u"\r\a";

void appendTable(const doc::Table& table, std::u16string& out) {
  const doc::TableGrid grid(table);
  for (int r = 0; r < grid.rows(); ++r) {
    for (int c = 0; c < grid.columns();) {
      int index = grid.cellAt(r, c);
      if (index < 0) {  // a hole: Word would hold an empty cell there
        out += kCellMark;
        ++c;
        continue;
      }
      const auto& cell = table.cells[static_cast<std::size_t>(index)];
      if (cell.row == r) {
        for (std::size_t p = 0; p < cell.paragraphs.size(); ++p) {
          if (p > 0) out += u'\r';
          out += cell.paragraphs[p].text;
        }
      }
      out += kCellMark;
      c = std::max(c + 1, grid.columnEnd(cell));
    }
    out += kCellMark;
  }
}

}  // namespace

std::u16string documentText(const doc::Document& document) {
  std::u16string out;
  for (const auto& block : document.blocks) {
    if (const auto* paragraph = std::get_if<doc::Paragraph>(&block)) {
      out += paragraph->text;
      out += u'\r';
    } else {
      appendTable(*std::get<formats::Boxed<doc::Table>>(block), out);
    }
  }
  return out;
}

std::int32_t paragraphCount(const doc::Document& document) {
  auto text = documentText(document);
  return static_cast<std::int32_t>(std::count(text.begin(), text.end(), u'\r'));
}

std::u16string paragraphText(const doc::Document& document, std::size_t index) {
  const std::u16string text = documentText(document);
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r') continue;
    std::size_t end = i + 1;
    if (end < text.size() && text[end] == u'\a') ++end;
    if (index == 0) return text.substr(start, end - start);
    --index;
    start = end;
  }
  return {};
}

ParagraphPlace paragraphPlace(const doc::Document& document, std::size_t index) {
  for (std::size_t b = 0; b < document.blocks.size(); ++b) {
    const doc::Block& block = document.blocks[b];
    if (std::holds_alternative<doc::Paragraph>(block)) {
      if (index == 0) return {b, true};
      --index;
      continue;
    }
    // A table's marks: those of a document of the table alone, less its final paragraph.
    doc::Document alone;
    alone.blocks.front() = block;
    alone.blocks.emplace_back(doc::Paragraph{});
    const auto marks = static_cast<std::size_t>(paragraphCount(alone)) - 1;
    if (index < marks) return {b, false};
    index -= marks;
  }
  return {document.blocks.size() - 1, true};
}

}  // namespace plexidune::word

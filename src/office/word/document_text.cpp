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

}  // namespace plexidune::word

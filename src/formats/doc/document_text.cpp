// Walks the blocks in order; a table becomes its rows, each row its cells' paragraphs
// and a row-end mark, with every grid position covered by a merge given an empty cell.
#include "formats/doc/document_text.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "formats/doc/east_asian_text.h"
#include "formats/doc/table_grid.h"
#include "formats/doc/table_row_properties.h"

namespace plexidune::formats::doc {
namespace {

constexpr std::uint32_t kPlain = 0;
constexpr std::uint32_t kInCell = 1;

// Word keeps at most kMaxRowCells cells in a row; the columns from the last one on are
// folded into it, row by row, so that no text is lost.
Table foldWideColumns(const Table& table) {
  constexpr int kLast = kMaxRowCells - 1;
  Table out{table.rows, kMaxRowCells, {}};
  std::vector<TableCell> folded(static_cast<std::size_t>(std::max(table.rows, 0)));
  for (const TableCell& cell : table.cells) {
    if (cell.column < kLast) {
      TableCell kept = cell;
      kept.columnSpan = std::min(kept.columnSpan, kLast - kept.column);
      out.cells.push_back(std::move(kept));
    } else if (cell.row >= 0 && cell.row < table.rows) {
      auto& into = folded[static_cast<std::size_t>(cell.row)].paragraphs;
      into.insert(into.end(), cell.paragraphs.begin(), cell.paragraphs.end());
    }
  }
  for (int r = 0; r < table.rows; ++r) {
    TableCell& cell = folded[static_cast<std::size_t>(r)];
    if (cell.paragraphs.empty()) continue;
    cell.row = r;
    cell.column = kLast;
    out.cells.push_back(std::move(cell));
  }
  return out;
}

class TextBuilder {
 public:
  TextBuilder() {
    out_.paragraphProperties.push_back({0, 0});
    out_.paragraphProperties.push_back(cellParagraphProperties());
  }

  void paragraph(const std::u16string& text, char16_t mark, std::uint32_t properties) {
    for (char16_t c : text) {
      // The model allows only tabs and line breaks; any other control character would
      // end a paragraph or a cell where none ends.
      if (c == u'\t')
        c = kTab;
      else if (c == u'\v')
        c = kLineBreak;
      else if (c < 0x20)
        c = u' ';
      out_.text.push_back(c);
    }
    out_.text.push_back(mark);
    out_.paragraphs.push_back({static_cast<std::uint32_t>(out_.text.size()), properties});
  }

  void table(const Table& given) {
    const bool tooWide = given.columns > kMaxRowCells;
    const Table folded = tooWide ? foldWideColumns(given) : Table{};
    const Table& table = tooWide ? folded : given;
    const TableGrid grid(table);
    const int rows = grid.rows();
    const int columns = grid.columns();
    if (rows == 0 || columns == 0) return;
    std::vector<RowCell> marks;
    for (int r = 0; r < rows; ++r) {
      marks.clear();
      for (int c = 0; c < columns; ++c) {
        const int index = grid.cellAt(r, c);
        RowCell mark;
        if (index < 0) {
          paragraph({}, kCellMark, kInCell);
          marks.push_back(mark);
          continue;
        }
        const TableCell& cell = table.cells[static_cast<std::size_t>(index)];
        const int spannedColumns = grid.columnEnd(cell) - cell.column;
        const bool spansRows = grid.rowEnd(cell) - cell.row > 1;
        if (spansRows && spannedColumns > 1) {
          if (c != cell.column) continue;  // the cell of the first column covers the rest
          mark.gridColumns = spannedColumns;
        } else {
          mark.firstMerged = spannedColumns > 1 && c == cell.column;
          mark.merged = c > cell.column;
        }
        mark.vertMerge = spansRows;
        mark.vertRestart = spansRows && r == cell.row;
        if (r == cell.row && c == cell.column)
          cellParagraphs(cell.paragraphs);
        else
          paragraph({}, kCellMark, kInCell);
        marks.push_back(mark);
      }
      paragraph({}, kCellMark, rowProperties(marks, columns));
    }
  }

  DocumentText finish() {
    characterRuns();
    return std::move(out_);
  }

 private:
  void cellParagraphs(const std::vector<Paragraph>& paragraphs) {
    if (paragraphs.empty()) {
      paragraph({}, kCellMark, kInCell);
      return;
    }
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
      paragraph(paragraphs[i].text, i + 1 == paragraphs.size() ? kCellMark : kParagraphMark,
                kInCell);
  }

  std::uint32_t rowProperties(const std::vector<RowCell>& marks, int gridColumns) {
    std::vector<std::uint8_t> properties = rowEndProperties(marks, gridColumns, kTextWidth);
    auto [it, added] =
        rowIndex_.try_emplace(std::string(properties.begin(), properties.end()),
                              static_cast<std::uint32_t>(out_.paragraphProperties.size()));
    if (added) out_.paragraphProperties.push_back(std::move(properties));
    return it->second;
  }

  // Splits the text where it changes between East Asian and other characters; spaces
  // and marks stay with the run they are in.
  void characterRuns() {
    const std::u16string& t = out_.text;
    Script current = Script::Latin;
    bool started = false;
    std::size_t i = 0;
    while (i < t.size()) {
      char32_t c = t[i];
      std::size_t width = 1;
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 &&
          t[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (t[i + 1] - 0xDC00);
        width = 2;
      }
      if (c > 0x20) {
        Script script = isEastAsian(c) ? Script::EastAsian : Script::Latin;
        if (!started) {
          current = script;
          started = true;
        } else if (script != current) {
          out_.characters.push_back({static_cast<std::uint32_t>(i), current});
          current = script;
        }
      }
      i += width;
    }
    out_.characters.push_back({static_cast<std::uint32_t>(t.size()), current});
  }

  DocumentText out_;
  std::unordered_map<std::string, std::uint32_t> rowIndex_;  // row properties seen so far
};

}  // namespace

DocumentText layOutText(const Document& document) {
  TextBuilder builder;
  bool endsInParagraph = false;
  for (const Block& block : document.blocks) {
    if (const auto* p = std::get_if<Paragraph>(&block)) {
      builder.paragraph(p->text, kParagraphMark, kPlain);
      endsInParagraph = true;
    } else {
      builder.table(std::get<Table>(block));
      endsInParagraph = false;
    }
  }
  // Word's text always ends in a paragraph mark outside any table.
  if (!endsInParagraph) builder.paragraph({}, kParagraphMark, kPlain);
  return builder.finish();
}

}  // namespace plexidune::formats::doc

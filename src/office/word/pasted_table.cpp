// Making a clipboard table into a whole, consistent table of the document.
#include "office/word/pasted_table.h"

#include <algorithm>
#include <vector>

#include "office/word/typed_text.h"

namespace plexidune::word {

namespace doc = formats::doc;

namespace {

std::vector<doc::Paragraph> cellParagraphs(std::u16string_view text) {
  std::vector<doc::Paragraph> paragraphs;
  for (auto& piece : splitTypedText(text)) paragraphs.push_back({std::move(piece)});
  return paragraphs;
}

// Which grid positions are already taken by a cell.
class Occupancy {
 public:
  Occupancy(int rows, int columns)
      : columns_(columns), taken_(static_cast<std::size_t>(rows) * columns, false) {}

  bool free(int row, int column) const { return !taken_[index(row, column)]; }
  bool freeRange(int row, int column, int rowSpan, int columnSpan) const {
    for (int r = row; r < row + rowSpan; ++r)
      for (int c = column; c < column + columnSpan; ++c)
        if (!free(r, c)) return false;
    return true;
  }
  void take(int row, int column, int rowSpan, int columnSpan) {
    for (int r = row; r < row + rowSpan; ++r)
      for (int c = column; c < column + columnSpan; ++c) taken_[index(r, c)] = true;
  }

 private:
  std::size_t index(int row, int column) const {
    return static_cast<std::size_t>(row) * columns_ + column;
  }
  int columns_;
  std::vector<bool> taken_;
};

}  // namespace

std::optional<doc::Table> pastedTable(const clipboard::Table& table) {
  if (table.rows < 1 || table.columns < 1 || table.rows > kMaxTableRows ||
      static_cast<long long>(table.rows) * table.columns > kMaxTableGridPositions)
    return std::nullopt;

  doc::Table result;
  result.rows = table.rows;
  result.columns = table.columns;
  // Widths that do not fit the grid say nothing about it: the columns are then equal.
  if (table.columnWidths.size() == static_cast<std::size_t>(table.columns) &&
      std::all_of(table.columnWidths.begin(), table.columnWidths.end(),
                  [](int width) { return width > 0; }))
    result.columnWidths = table.columnWidths;
  Occupancy occupancy(table.rows, table.columns);

  for (const auto& cell : table.cells) {
    if (cell.row < 0 || cell.row >= table.rows || cell.column < 0 || cell.column >= table.columns ||
        !occupancy.free(cell.row, cell.column))
      continue;
    int columnSpan = std::clamp(cell.columnSpan, 1, table.columns - cell.column);
    int rowSpan = std::clamp(cell.rowSpan, 1, table.rows - cell.row);
    while (columnSpan > 1 && !occupancy.freeRange(cell.row, cell.column, 1, columnSpan))
      --columnSpan;
    while (rowSpan > 1 && !occupancy.freeRange(cell.row, cell.column, rowSpan, columnSpan))
      --rowSpan;
    occupancy.take(cell.row, cell.column, rowSpan, columnSpan);
    result.cells.push_back({cell.row, cell.column, rowSpan, columnSpan, cellParagraphs(cell.text)});
  }

  for (int r = 0; r < table.rows; ++r)
    for (int c = 0; c < table.columns; ++c)
      if (occupancy.free(r, c)) {
        occupancy.take(r, c, 1, 1);
        result.cells.push_back({r, c, 1, 1, {doc::Paragraph{}}});
      }

  std::stable_sort(result.cells.begin(), result.cells.end(), [](const auto& a, const auto& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  return result;
}

}  // namespace plexidune::word

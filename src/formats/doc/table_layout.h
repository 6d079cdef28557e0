// A table as Word holds it: no more columns than a row can have, the lines of its grid
// across the text width, and which cell each position of the grid shows. Every writer of
// the document lays a table out this way, so that every format shows the same grid.
#pragma once

#include <vector>

#include "formats/doc/document.h"
#include "formats/doc/table_grid.h"

namespace plexidune::formats::doc {

// Whether the table carries one positive width for each of its columns.
bool hasColumnWidths(const Table& table);

// Where each grid line lies, in twips from the table's left edge: the table's own widths,
// scaled down to the text width when they add up to more; equal columns when it has none.
std::vector<int> gridLines(const Table& table);

// The table with the columns from the last one a row may have on folded into that one,
// row by row, so that no text is lost.
Table foldWideColumns(const Table& table);

// What one position of the grid shows.
struct GridPosition {
  enum class Kind { Empty, Anchor, Covered };
  Kind kind = Kind::Empty;
  int cell = -1;  // the index in the table's cells (Anchor, Covered)
  int rows = 1;   // the cell's span (Anchor)
  int columns = 1;
};

class TableLayout {
 public:
  explicit TableLayout(const Table& given);
  TableLayout(const TableLayout&) = delete;
  TableLayout& operator=(const TableLayout&) = delete;

  // The table as laid out: the one given, or its folded copy.
  const Table& table() const { return *table_; }
  int rows() const { return grid_.rows(); }
  int columns() const { return grid_.columns(); }
  // Each grid column's width in twips.
  int columnWidth(int column) const { return lines_[column + 1] - lines_[column]; }
  const std::vector<int>& lines() const { return lines_; }

  // A cell whose positions do not make a whole rectangle (two cells claimed the same
  // positions) shows at its first position only, and its other positions are empty.
  const GridPosition& at(int row, int column) const {
    return positions_[static_cast<std::size_t>(row) * columns() + column];
  }
  const TableCell& cell(const GridPosition& position) const {
    return table_->cells[static_cast<std::size_t>(position.cell)];
  }
  // A position of a cell merged across columns, right of the cell's first column.
  bool coveredFromLeft(int row, int column) const {
    const GridPosition& p = at(row, column);
    return p.kind == GridPosition::Kind::Covered && column > 0 &&
           at(row, column - 1).cell == p.cell;
  }
  // Whether any cell spans more than one position.
  bool hasSpans() const { return hasSpans_; }

 private:
  Table folded_;
  const Table* table_;
  TableGrid grid_;
  std::vector<int> lines_;
  std::vector<GridPosition> positions_;
  bool hasSpans_ = false;
};

}  // namespace plexidune::formats::doc

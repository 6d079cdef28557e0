// Which cell of a table covers each position of its grid: a merged cell covers its whole
// span, and a position no cell covers is a hole that Word fills with an empty cell.
#pragma once

#include <vector>

#include "formats/doc/document.h"

namespace plexidune::formats::doc {

class TableGrid {
 public:
  explicit TableGrid(const Table& table);

  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // The index in the table's cells of the cell covering this position; -1 when none does.
  // Where two cells claim a position, the first listed keeps it.
  int cellAt(int row, int column) const {
    return cover_[static_cast<std::size_t>(row) * columns_ + column];
  }

  // One past the last row and column a cell's span covers, inside the grid; a span below
  // one counts as one.
  int rowEnd(const TableCell& cell) const { return spanEnd(cell.row, cell.rowSpan, rows_); }
  int columnEnd(const TableCell& cell) const {
    return spanEnd(cell.column, cell.columnSpan, columns_);
  }

 private:
  // Computed without adding the two numbers, which may come from anywhere.
  static int spanEnd(int first, int span, int limit) {
    if (span <= 1) return first + 1;
    return span >= limit - first ? limit : first + span;
  }

  int rows_ = 0;
  int columns_ = 0;
  std::vector<int> cover_;
};

}  // namespace plexidune::formats::doc

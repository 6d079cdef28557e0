// Fills the grid cell by cell, in the order the table lists them.
#include "formats/doc/table_grid.h"

#include <algorithm>

namespace plexidune::formats::doc {

TableGrid::TableGrid(const Table& table)
    : rows_(std::max(table.rows, 0)), columns_(std::max(table.columns, 0)) {
  if (rows_ == 0 || columns_ == 0) {
    rows_ = columns_ = 0;
    return;
  }
  cover_.assign(static_cast<std::size_t>(rows_) * columns_, -1);
  for (std::size_t i = 0; i < table.cells.size(); ++i) {
    const TableCell& cell = table.cells[i];
    if (cell.row < 0 || cell.row >= rows_ || cell.column < 0 || cell.column >= columns_) continue;
    const int lastRow = rowEnd(cell), lastColumn = columnEnd(cell);
    for (int r = cell.row; r < lastRow; ++r)
      for (int c = cell.column; c < lastColumn; ++c) {
        int& slot = cover_[static_cast<std::size_t>(r) * columns_ + c];
        if (slot < 0) slot = static_cast<int>(i);
      }
  }
}

}  // namespace plexidune::formats::doc

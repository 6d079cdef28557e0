// The properties Word attaches to a table row's end mark: which cells the row has, where
// their edges lie and how they merge with their neighbours.
#pragma once

#include <cstdint>
#include <vector>

namespace plexidune::formats::doc {

// One cell of a row, as Word marks merges: a horizontally merged cell is a first cell
// followed by merged ones, a vertically merged one a restart above cells that continue
// it. A cell merged both ways is one cell spanning its grid columns in each row, since
// readers ignore vertical merges of horizontally merged cells.
struct RowCell {
  int gridColumns = 1;
  bool firstMerged = false;
  bool merged = false;
  bool vertMerge = false;
  bool vertRestart = false;
};

// Word keeps at most this many cells in one row.
inline constexpr int kMaxRowCells = 63;

// The paragraph properties (style index first) of the row-end mark of a depth-1 table
// row. `gridLines` holds where each of the grid's column lines lies, in twips from the
// table's left edge (one more than there are grid columns, rising); the row's cells cover
// the grid columns in order.
std::vector<std::uint8_t> rowEndProperties(const std::vector<RowCell>& cells,
                                           const std::vector<int>& gridLines);

// The paragraph properties of every paragraph inside a cell.
std::vector<std::uint8_t> cellParagraphProperties();

}  // namespace plexidune::formats::doc

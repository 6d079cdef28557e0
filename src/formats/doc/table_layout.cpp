// The grid lines, the folding of wide tables, and the positions each cell shows.
#include "formats/doc/table_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "formats/doc/document_text.h"
#include "formats/doc/table_row_properties.h"

namespace plexidune::formats::doc {

bool hasColumnWidths(const Table& table) {
  return table.columns > 0 &&
         table.columnWidths.size() == static_cast<std::size_t>(table.columns) &&
         std::all_of(table.columnWidths.begin(), table.columnWidths.end(),
                     [](int width) { return width > 0; });
}

// Rounding the running sum rather than each width keeps the total exact.
std::vector<int> gridLines(const Table& table) {
  const int columns = std::max(table.columns, 0);
  std::vector<int> lines(static_cast<std::size_t>(columns) + 1, 0);
  if (!hasColumnWidths(table)) {
    for (int c = 0; c <= columns; ++c)
      lines[static_cast<std::size_t>(c)] =
          static_cast<int>(static_cast<long long>(kTextWidth) * c / columns);
    return lines;
  }
  double total = 0;
  for (int width : table.columnWidths) total += width;
  const double scale = std::min(1.0, kTextWidth / total);
  double sum = 0;
  for (std::size_t c = 0; c < static_cast<std::size_t>(columns); ++c) {
    sum += table.columnWidths[c];
    // A column never shrinks to nothing, however narrow beside the others.
    lines[c + 1] = std::max(lines[c] + 1, static_cast<int>(std::lround(sum * scale)));
  }
  return lines;
}

Table foldWideColumns(const Table& table) {
  constexpr int kLast = kMaxRowCells - 1;
  Table out{table.rows, kMaxRowCells, {}};
  if (hasColumnWidths(table)) {
    out.columnWidths.assign(table.columnWidths.begin(), table.columnWidths.begin() + kLast);
    long long rest = 0;
    for (std::size_t c = kLast; c < table.columnWidths.size(); ++c) rest += table.columnWidths[c];
    out.columnWidths.push_back(
        static_cast<int>(std::min<long long>(rest, std::numeric_limits<int>::max())));
  }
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

TableLayout::TableLayout(const Table& given)
    : folded_(given.columns > kMaxRowCells ? foldWideColumns(given) : Table{}),
      table_(given.columns > kMaxRowCells ? &folded_ : &given),
      grid_(*table_) {
  const int rows = grid_.rows(), columns = grid_.columns();
  if (rows == 0 || columns == 0) return;
  lines_ = gridLines(*table_);
  positions_.assign(static_cast<std::size_t>(rows) * columns, {});
  auto position = [&](int r, int c) -> GridPosition& {
    return positions_[static_cast<std::size_t>(r) * columns + c];
  };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const int index = grid_.cellAt(r, c);
      if (index < 0) continue;
      const TableCell& cell = table_->cells[static_cast<std::size_t>(index)];
      if (cell.row != r || cell.column != c) continue;  // not its first position
      const int rowEnd = grid_.rowEnd(cell), columnEnd = grid_.columnEnd(cell);
      bool whole = true;
      for (int rr = r; rr < rowEnd && whole; ++rr)
        for (int cc = c; cc < columnEnd && whole; ++cc) whole = grid_.cellAt(rr, cc) == index;
      GridPosition& anchor = position(r, c);
      anchor = {GridPosition::Kind::Anchor, index, 1, 1};
      if (!whole) continue;
      anchor.rows = rowEnd - r;
      anchor.columns = columnEnd - c;
      if (anchor.rows > 1 || anchor.columns > 1) hasSpans_ = true;
      for (int rr = r; rr < rowEnd; ++rr)
        for (int cc = c; cc < columnEnd; ++cc)
          if (rr != r || cc != c) position(rr, cc) = {GridPosition::Kind::Covered, index, 1, 1};
    }
}

}  // namespace plexidune::formats::doc

// Grid from cell rectangles: every distinct left or right edge is a column line, every
// distinct top or bottom edge a row line.
#include "formats/ppt/table_layout.h"

#include <algorithm>
#include <limits>

namespace plexidune::formats::ppt {

namespace {

// Edges closer than this (in master units, 1/576 inch) are one line: rounding in the
// writer leaves neighbours a unit or two apart.
constexpr std::int32_t kTolerance = 4;

// Edges are the file's own numbers and may lie anywhere in the 32-bit range, so distances
// between them and the tolerance around them are taken in 64 bits, where they cannot
// overflow (in 32 bits an edge near the lowest value wraps around and its row is merged
// into another).
using Wide = std::int64_t;

std::vector<std::int32_t> lines(std::vector<std::int32_t> edges) {
  std::sort(edges.begin(), edges.end());
  std::vector<std::int32_t> out;
  for (std::int32_t edge : edges)
    if (out.empty() || Wide{edge} - Wide{out.back()} > kTolerance) out.push_back(edge);
  return out;
}

int lineIndex(const std::vector<std::int32_t>& lines, std::int32_t edge) {
  auto it = std::lower_bound(lines.begin(), lines.end(), Wide{edge} - kTolerance,
                             [](std::int32_t line, Wide value) { return line < value; });
  if (it == lines.end()) return static_cast<int>(lines.size()) - 1;
  return static_cast<int>(it - lines.begin());
}

}  // namespace

Table layoutTable(std::vector<CellBox> cells) {
  Table table;
  if (cells.empty()) return table;
  std::vector<std::int32_t> xs, ys;
  for (const CellBox& cell : cells) {
    std::int32_t right = std::max(cell.left, cell.right);
    std::int32_t bottom = std::max(cell.top, cell.bottom);
    xs.push_back(std::min(cell.left, right));
    xs.push_back(right);
    ys.push_back(std::min(cell.top, bottom));
    ys.push_back(bottom);
  }
  std::vector<std::int32_t> columnLines = lines(std::move(xs));
  std::vector<std::int32_t> rowLines = lines(std::move(ys));
  table.columns = std::max<int>(1, static_cast<int>(columnLines.size()) - 1);
  table.rows = std::max<int>(1, static_cast<int>(rowLines.size()) - 1);
  if (columnLines.size() > 1)
    for (std::size_t c = 0; c + 1 < columnLines.size(); ++c)
      table.columnWidths.push_back(
          static_cast<std::int32_t>(std::min<Wide>(Wide{columnLines[c + 1]} - Wide{columnLines[c]},
                                                   std::numeric_limits<std::int32_t>::max())));

  for (CellBox& box : cells) {
    TableCell cell;
    cell.column =
        std::min(lineIndex(columnLines, std::min(box.left, box.right)), table.columns - 1);
    cell.row = std::min(lineIndex(rowLines, std::min(box.top, box.bottom)), table.rows - 1);
    int columnEnd = lineIndex(columnLines, std::max(box.left, box.right));
    int rowEnd = lineIndex(rowLines, std::max(box.top, box.bottom));
    cell.columnSpan = std::max(1, columnEnd - cell.column);
    cell.rowSpan = std::max(1, rowEnd - cell.row);
    cell.text = std::move(box.text);
    table.cells.push_back(std::move(cell));
  }
  std::stable_sort(table.cells.begin(), table.cells.end(),
                   [](const TableCell& a, const TableCell& b) {
                     return a.row != b.row ? a.row < b.row : a.column < b.column;
                   });
  // Two shapes on one grid position (a damaged or odd table): keep the first.
  table.cells.erase(std::unique(table.cells.begin(), table.cells.end(),
                                [](const TableCell& a, const TableCell& b) {
                                  return a.row == b.row && a.column == b.column;
                                }),
                    table.cells.end());
  return table;
}

}  // namespace plexidune::formats::ppt

// Row properties in the shape Word 97 writes for a simple table: the half gap between
// cells, single borders all round, and the cell definitions.
#include "formats/doc/table_row_properties.h"

#include <algorithm>

#include "formats/common/byte_writer.h"
#include "formats/doc/sprm.h"

namespace plexidune::formats::doc {
namespace {

constexpr std::int16_t kHalfGap = 108;  // twips, Word's default cell padding
// A single half-point line, as Word draws table borders by default.
void pushSingleBorder(std::vector<std::uint8_t>& v) {
  constexpr std::uint8_t kWidthInEighthPoints = 4, kSingleLine = 1;
  v.push_back(kWidthInEighthPoints);
  v.push_back(kSingleLine);
  v.push_back(0);  // automatic colour
  v.push_back(0);
}

std::vector<std::uint8_t> withStyle(const Grpprl& g) {
  std::vector<std::uint8_t> out;
  out.reserve(g.bytes().size() + 2);
  out.push_back(0);  // istd 0, Normal
  out.push_back(0);
  out.insert(out.end(), g.bytes().begin(), g.bytes().end());
  return out;
}

}  // namespace

std::vector<std::uint8_t> cellParagraphProperties() {
  Grpprl g;
  g.add(sprm::kPFInTable, 1).add(sprm::kPItap, 1);
  return withStyle(g);
}

std::vector<std::uint8_t> rowEndProperties(const std::vector<RowCell>& cells,
                                           const std::vector<int>& gridLines) {
  const int count = static_cast<int>(cells.size());
  Grpprl g;
  g.add(sprm::kPFInTable, 1).add(sprm::kPFTtp, 1).add(sprm::kPItap, 1);
  g.add(sprm::kPFInnerTableCell, 0).add(sprm::kPFInnerTtp, 0);
  g.add(sprm::kTDxaGapHalf, static_cast<std::uint16_t>(kHalfGap));

  std::vector<std::uint8_t> borders;
  for (int i = 0; i < 6; ++i) pushSingleBorder(borders);
  g.addVariable(sprm::kTTableBorders80, borders);

  std::vector<std::uint8_t> def;
  def.push_back(static_cast<std::uint8_t>(count));
  // The cells' text starts at the grid's lines; their borders lie a half gap to the left.
  const int lastLine = static_cast<int>(gridLines.size()) - 1;
  auto line = [&](int index) {
    return gridLines.empty() ? 0 : gridLines[std::clamp(index, 0, lastLine)];
  };
  auto edge16 = [](int twips) {
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(twips - kHalfGap));
  };
  std::vector<int> widths;
  widths.reserve(cells.size());
  int column = 0;
  appendLittleEndian(def, edge16(line(0)));
  for (const RowCell& cell : cells) {
    const int left = line(column);
    column += cell.gridColumns;
    appendLittleEndian(def, edge16(line(column)));
    widths.push_back(line(column) - left);
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const RowCell& cell = cells[i];
    std::uint16_t flags = 0;
    if (cell.firstMerged) flags |= 0x0001;
    if (cell.merged) flags |= 0x0002;
    if (cell.vertMerge) flags |= 0x0020;
    if (cell.vertRestart) flags |= 0x0040;
    flags |= 3 << 9;  // preferred width in twips
    appendLittleEndian(def, flags);
    appendLittleEndian(def, static_cast<std::uint16_t>(widths[i]));
    for (int side = 0; side < 4; ++side) pushSingleBorder(def);
  }
  g.addTableDefinition(def);
  return withStyle(g);
}

}  // namespace plexidune::formats::doc

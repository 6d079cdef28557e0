// Turning copied shapes into clipboard content.
#include "office/powerpoint/clipboard_copy.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace plexidune::powerpoint {

namespace {

clipboard::Table copiedTable(const formats::ppt::Table& table) {
  clipboard::Table copy;
  copy.rows = table.rows;
  copy.columns = table.columns;
  copy.cells.reserve(table.cells.size());
  for (const auto& cell : table.cells)
    copy.cells.push_back({cell.row, cell.column, cell.rowSpan, cell.columnSpan, cell.text});
  // Master units are 1/576 inch, twips 1/1440: two and a half twips to the unit.
  if (table.columnWidths.size() == static_cast<std::size_t>(table.columns)) {
    for (std::int32_t width : table.columnWidths)
      copy.columnWidths.push_back(static_cast<int>(std::clamp<std::int64_t>(
          (std::int64_t{width} * 5 + 1) / 2, 1, std::numeric_limits<int>::max())));
  }
  return copy;
}

}  // namespace

clipboard::Content copiedShapes(const std::vector<const formats::ppt::Shape*>& shapes) {
  if (shapes.size() == 1) {
    const auto& shape = *shapes.front();
    if (shape.table) return copiedTable(*shape.table);
    // A table whose grid could not be read is still a table to the word processor.
    if (shape.kind == formats::ppt::ShapeKind::Table) return clipboard::Table{};
    return shape.text;
  }
  std::u16string text;
  for (const auto* shape : shapes) {
    if (shape->text.empty()) continue;
    if (!text.empty()) text += u'\r';
    text += shape->text;
  }
  return text;
}

}  // namespace plexidune::powerpoint

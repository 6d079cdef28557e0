// Lays the cells of a PowerPoint table (stored as a group of positioned text shapes) out
// on a grid of rows and columns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/ppt/presentation.h"

namespace plexidune::formats::ppt {

struct CellBox {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::u16string text;
};

// The grid lines are the cells' own edges; a cell that spans several of them is a merged
// cell and keeps that span. The columns' widths are the distances between the lines, in
// the cells' own units.
Table layoutTable(std::vector<CellBox> cells);

}  // namespace plexidune::formats::ppt

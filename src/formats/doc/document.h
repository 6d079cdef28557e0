// The document model the word processor keeps and the .doc writer saves: a sequence
// of paragraphs and tables, as Word holds a simple document.
#pragma once

#include <deque>
#include <string>
#include <variant>
#include <vector>

#include "formats/common/boxed.h"

namespace plexidune::formats::doc {

// One paragraph's text, without its paragraph mark. '\v' is a line break inside the
// paragraph and '\t' a tab; no other control characters occur.
struct Paragraph {
  std::u16string text;
};

// A cell anchored at its top-left grid position; positions covered by a merged
// cell's span hold no cell of their own.
struct TableCell {
  int row = 0;
  int column = 0;
  int rowSpan = 1;
  int columnSpan = 1;
  std::vector<Paragraph> paragraphs;  // at least one
};

struct Table {
  int rows = 0;
  int columns = 0;
  std::vector<TableCell> cells;  // row by row, left to right
  // Each grid column's width in twips, as the table had it where it came from. Empty (or
  // not one positive width per column): equal columns across the text width. A table
  // wider than the text width is scaled down to it, keeping its proportions.
  std::vector<int> columnWidths = {};
};

// A table is kept apart from its block, so that each of a document's many paragraphs costs
// no more than its text.
using Block = std::variant<Paragraph, Boxed<Table>>;

// A document always ends in a paragraph, as Word's does: a table is followed by one. The
// blocks grow a few at a time as text is typed: in a deque they never move to a buffer
// twice the size, which a document of many thousand paragraphs would otherwise leave
// behind, copy by copy, in the memory the process holds.
struct Document {
  std::deque<Block> blocks{Paragraph{}};
};

}  // namespace plexidune::formats::doc

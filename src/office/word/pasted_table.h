// The table that Paste makes of a table on the clipboard. The clipboard may have been
// filled by another program, so its grid is made whole here: every grid position ends up
// either anchoring a cell or covered by one cell's span.
#pragma once

#include <optional>

#include "formats/doc/document.h"
#include "platform/clipboard/clipboard.h"

namespace plexidune::word {

// Rows are held to what Word 97 could number. Columns are not held to Word's 63 (a
// PowerPoint table may have 75): the .doc writer folds the ones past Word's limit into its
// last cell, so no text is lost. The grid's size is bounded, since every position of it
// gets a cell and the clipboard may have been filled by any program.
constexpr int kMaxTableRows = 32767;
constexpr long long kMaxTableGridPositions = 1 << 20;

// The document's table for `table`: each cell's text split into paragraphs as typed text
// is ('\r' ends a paragraph, '\v' stays a line break). Spans reaching past the grid are cut
// back to it, a cell whose span would overlap an earlier one is narrowed so it does not, a
// cell outside the grid or anchored where another already lies is left out, and positions
// no cell covers get an empty cell. The columns keep the clipboard's widths when it gives
// one for each. nullopt for a grid that is empty or beyond the limits.
std::optional<formats::doc::Table> pastedTable(const clipboard::Table& table);

}  // namespace plexidune::word

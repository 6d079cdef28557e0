// The clipboard the two applications share: the presentation program's Copy puts a table
// or a text there, the word processor's Paste takes it. One per process; under a desktop
// session a backend mirrors it to the desktop's clipboard.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace plexidune::clipboard {

// A cell anchored at its top-left grid position; positions covered by a merged cell's
// span hold no cell of their own.
struct TableCell {
  int row = 0;
  int column = 0;
  int rowSpan = 1;
  int columnSpan = 1;
  std::u16string text;  // paragraphs separated by '\r', soft line breaks as '\v'
  bool operator==(const TableCell&) const = default;
};

struct Table {
  int rows = 0;
  int columns = 0;
  std::vector<TableCell> cells;  // row by row, left to right
  // Each grid column's width in twips, as the table had it where it was copied; empty
  // when the copying program did not say.
  std::vector<int> columnWidths = {};
  bool operator==(const Table&) const = default;
};

// Nothing, a text (paragraphs separated by '\r'), or a table.
using Content = std::variant<std::monostate, std::u16string, Table>;

// Where the content lives. The default keeps it in the process.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual void store(const Content& content) = 0;
  virtual Content load() = 0;
};

void setContent(Content content);
Content content();

// Replaces the backend (nullptr: back to the in-process one), e.g. with the desktop's.
void installBackend(std::unique_ptr<Backend> backend);

}  // namespace plexidune::clipboard

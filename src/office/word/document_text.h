// A document's text as Word gives it through Range.Text: every paragraph ends in '\r',
// every table cell and every table row ends in the cell mark "\r\a".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/doc/document.h"

namespace plexidune::word {

// A table row reads as Word holds it: a cell spanning columns is one cell; below a cell
// spanning rows, each row has an empty cell of the same width in its place (Word's
// continuation of a vertical merge); then the row's own end mark.
std::u16string documentText(const formats::doc::Document& document);

// What Paragraphs.Count answers: the paragraph marks, cell marks and row marks of the text.
std::int32_t paragraphCount(const formats::doc::Document& document);

// What Paragraphs(index + 1).Range.Text answers: that paragraph's text with its mark ('\r',
// or a cell's or row's "\r\a"); empty past the last.
std::u16string paragraphText(const formats::doc::Document& document, std::size_t index);

// Where the paragraph `index` (counted as above) lies: the block that holds it, and
// whether that block is a paragraph of the body (not a table).
struct ParagraphPlace {
  std::size_t block = 0;
  bool body = false;
};
ParagraphPlace paragraphPlace(const formats::doc::Document& document, std::size_t index);

}  // namespace plexidune::word

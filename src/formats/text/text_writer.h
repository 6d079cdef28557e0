// Saves the document model as plain text, as Word saves a document as encoded text: every
// paragraph and line break ends a line (CR LF), a table's cells are separated by tabs and
// each row ends its line, and the text starts with the byte-order mark of its encoding.
#pragma once

#include <cstddef>
#include <vector>

#include "formats/doc/document.h"

namespace plexidune::formats::text {

enum class TextEncoding { Utf8, Utf16LittleEndian };

// A cell's own paragraphs end lines too, as in Word's text; a cell merged across columns is
// one cell (one tab), and each row a merged cell spans below its first gives it an empty
// cell, as Word keeps one there.
std::vector<std::byte> writeText(const doc::Document& document, TextEncoding encoding);

}  // namespace plexidune::formats::text

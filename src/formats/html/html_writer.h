// Saves the document model as HTML, as Word's filtered HTML keeps a document: its text,
// paragraphs and tables (merged cells as colspan and rowspan, columns at their widths) and
// its properties, without Word's own markup. UTF-8, with the encoding declared.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formats/doc/document.h"
#include "formats/doc/document_writer.h"

namespace plexidune::formats::html {

std::vector<std::byte> writeHtml(const doc::Document& document, const doc::DocumentInfo& info);

// One table as a <table> element on lines of its own, with no empty line inside it (so that
// it stays one block where other markup holds it, as Markdown does).
void appendTable(std::string& out, const doc::Table& table);

}  // namespace plexidune::formats::html

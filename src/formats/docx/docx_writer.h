// Saves the document model as a Word document in the XML format (.docx): the same
// paragraphs, tables (their grid, widths and merged cells), page, fonts, languages and
// properties the Word 97-2003 writer gives it.
#pragma once

#include <cstddef>
#include <vector>

#include "formats/common/result.h"
#include "formats/doc/document.h"
#include "formats/doc/document_writer.h"

namespace plexidune::formats::docx {

Result<std::vector<std::byte>> writeDocx(const doc::Document& document,
                                         const doc::DocumentInfo& info);

}  // namespace plexidune::formats::docx

// Saves the document model as OpenDocument text (.odt): the paragraphs, the tables with
// their column widths and merged cells, the page, fonts and languages of the Word 97-2003
// writer, and the document's properties.
#pragma once

#include <cstddef>
#include <vector>

#include "formats/common/result.h"
#include "formats/doc/document.h"
#include "formats/doc/document_writer.h"

namespace plexidune::formats::odt {

Result<std::vector<std::byte>> writeOdt(const doc::Document& document,
                                        const doc::DocumentInfo& info);

}  // namespace plexidune::formats::odt

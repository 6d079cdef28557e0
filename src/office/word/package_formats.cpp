// The package formats, in a build with the zip library.
#include "formats/docx/docx_writer.h"
#include "formats/odt/odt_writer.h"
#include "office/word/save_format.h"

namespace plexidune::word {

formats::Result<std::vector<std::byte>> packageBytes(const formats::doc::Document& document,
                                                     const formats::doc::DocumentInfo& info,
                                                     std::int32_t format) {
  if (format == wdFormatOpenDocumentText) return formats::odt::writeOdt(document, info);
  return formats::docx::writeDocx(document, info);
}

}  // namespace plexidune::word

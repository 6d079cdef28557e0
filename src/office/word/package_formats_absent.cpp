// The package formats in a build without the zip library: a save in one says so.
#include "office/word/save_format.h"

namespace plexidune::word {

formats::Result<std::vector<std::byte>> packageBytes(const formats::doc::Document&,
                                                     const formats::doc::DocumentInfo&,
                                                     std::int32_t format) {
  return formats::fail(std::string(format == wdFormatOpenDocumentText
                                       ? "the OpenDocument text format (.odt)"
                                       : "the Word XML document format (.docx)") +
                       " is not available in this build, which was made without the zip "
                       "library");
}

}  // namespace plexidune::word

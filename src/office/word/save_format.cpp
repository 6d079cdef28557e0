// Each format's writer, chosen by the number SaveAs was given.
#include "office/word/save_format.h"

#include "formats/html/html_writer.h"
#include "formats/markdown/markdown_writer.h"
#include "formats/text/text_writer.h"

namespace plexidune::word {

formats::Result<std::vector<std::byte>> savedBytes(const formats::doc::Document& document,
                                                   const formats::doc::DocumentInfo& info,
                                                   const SaveRequest& request) {
  switch (request.format) {
    case wdFormatDocument:
      return formats::doc::writeDocument(document, info);
    case wdFormatText:
    case wdFormatUnicodeText: {
      const std::int32_t encoding = request.encoding.value_or(
          request.format == wdFormatText ? msoEncodingUTF8 : msoEncodingUnicodeLittleEndian);
      if (encoding == msoEncodingUTF8)
        return formats::text::writeText(document, formats::text::TextEncoding::Utf8);
      if (encoding == msoEncodingUnicodeLittleEndian)
        return formats::text::writeText(document, formats::text::TextEncoding::Utf16LittleEndian);
      return formats::fail("the encoding " + std::to_string(encoding) +
                           " is not one this Word writes text in (65001, UTF-8, or 1200, "
                           "UTF-16)");
    }
    case wdFormatFilteredHTML:
      return formats::html::writeHtml(document, info);
    case wdFormatXMLDocument:
    case wdFormatDocumentDefault:
    case wdFormatOpenDocumentText:
      return packageBytes(document, info, request.format);
    case plexiduneFormatMarkdown:
      return formats::markdown::writeMarkdown(document);
    default:
      break;
  }
  return formats::fail("the file format " + std::to_string(request.format) +
                       " is not one this Word saves in (0, 2, 7, 10, 12, 16, 23 or 1000)");
}

}  // namespace plexidune::word

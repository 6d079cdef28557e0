// The format the run saves its document in, as a client of Word names it: the extension of
// the document's name and the FileFormat (and, for text, Encoding) that SaveAs is given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plexidune::conversion {

struct DocumentFormat {
  std::u16string extension = u".doc";
  // Not given: SaveAs gets the file name alone and saves in Word's default, the Word
  // 97-2003 format, as the window's run always does.
  std::optional<std::int32_t> fileFormat;
  std::optional<std::int32_t> encoding;
};

// The format of a short name, as the converter's --to and the library take them: doc, docx,
// txt (UTF-8 text, as Word saves Unicode text with the UTF-8 encoding), html (filtered
// HTML), odt, md (Markdown, a format of Plexidune's own Word alone); none for another name.
// The numbers are Word's WdSaveFormat and the Office encodings, as a client of Word passes
// them.
inline std::optional<DocumentFormat> documentFormatNamed(std::string_view name) {
  constexpr std::int32_t wdFormatUnicodeText = 7, wdFormatFilteredHTML = 10;
  constexpr std::int32_t wdFormatXMLDocument = 12, wdFormatOpenDocumentText = 23;
  constexpr std::int32_t markdown = 1000;  // Plexidune's own Word's number
  constexpr std::int32_t msoEncodingUTF8 = 65001;
  if (name == "doc") return DocumentFormat{};
  if (name == "docx") return DocumentFormat{u".docx", wdFormatXMLDocument, std::nullopt};
  if (name == "txt") return DocumentFormat{u".txt", wdFormatUnicodeText, msoEncodingUTF8};
  if (name == "html") return DocumentFormat{u".html", wdFormatFilteredHTML, std::nullopt};
  if (name == "odt") return DocumentFormat{u".odt", wdFormatOpenDocumentText, std::nullopt};
  if (name == "md") return DocumentFormat{u".md", markdown, std::nullopt};
  return std::nullopt;
}

}  // namespace plexidune::conversion

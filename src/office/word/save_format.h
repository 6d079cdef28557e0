// The formats SaveAs writes, by the numbers Word gives them (WdSaveFormat), and the bytes of
// a document in each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/common/result.h"
#include "formats/doc/document.h"
#include "formats/doc/document_writer.h"

namespace plexidune::word {

// Word's own numbers for the formats this word processor writes.
enum WdSaveFormat : std::int32_t {
  wdFormatDocument = 0,     // Word 97-2003, the default
  wdFormatText = 2,         // text in the system's code page (here UTF-8), or in the Encoding given
  wdFormatUnicodeText = 7,  // text in the Encoding given, UTF-16 without one
  wdFormatFilteredHTML = 10,
  wdFormatXMLDocument = 12,
  wdFormatDocumentDefault = 16,  // Word 2007 on: the XML document format
  wdFormatOpenDocumentText = 23,
  // Markdown, which Word does not write: a number of this word processor's own, far from
  // Word's.
  plexiduneFormatMarkdown = 1000,
};

// The encodings (MsoEncoding, Windows code pages) text can be saved in.
enum MsoEncoding : std::int32_t {
  msoEncodingUnicodeLittleEndian = 1200,
  msoEncodingUTF8 = 65001,
};

struct SaveRequest {
  std::int32_t format = wdFormatDocument;
  std::optional<std::int32_t> encoding;  // for text; none: the format's own
};

// The document's bytes in the format asked for, or why they cannot be made: an unknown
// format or encoding, a document too large for its format, a format this build lacks.
formats::Result<std::vector<std::byte>> savedBytes(const formats::doc::Document& document,
                                                   const formats::doc::DocumentInfo& info,
                                                   const SaveRequest& request);

// The package formats (.docx, .odt), which need the zip library; a build without it says
// so. Called by savedBytes.
formats::Result<std::vector<std::byte>> packageBytes(const formats::doc::Document& document,
                                                     const formats::doc::DocumentInfo& info,
                                                     std::int32_t format);

}  // namespace plexidune::word

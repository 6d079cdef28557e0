// Runs the .doc readers nobody here wrote (LibreOffice, catdoc, wvWare, Apache POI) on a
// file and hands back what each of them read, or why it could not run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace plexidune::formats::doc::testing {

// LibreOfficeFlatXml is LibreOffice's flat ODF (.fodt): page, table and metadata as it read them.
enum class Reader { LibreOfficeText, LibreOfficeHtml, LibreOfficeFlatXml, Catdoc, WvText, PoiHwpf };

std::string readerName(Reader reader);

struct ReaderOutput {
  std::optional<std::string> missing;  // why the reader cannot run here
  std::string error;                   // set when it ran and failed
  std::string output;                  // UTF-8 (or what the reader took for it)
};

ReaderOutput readWith(Reader reader, const std::filesystem::path& document);

// Decodes UTF-8 leniently: encoded surrogates (as catdoc writes characters outside the
// BMP) are kept as the code units they are, invalid bytes are dropped.
std::u16string fromUtf8(const std::string& bytes);
std::string toUtf8(const std::u16string& text);

}  // namespace plexidune::formats::doc::testing

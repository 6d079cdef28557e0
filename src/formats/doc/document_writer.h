// Saves the document model as a Word 97-2003 (.doc) file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/cfb/compound_file_writer.h"
#include "formats/common/result.h"
#include "formats/doc/document.h"

namespace plexidune::formats::doc {

struct DocumentInfo {  // goes into the document properties (SummaryInformation)
  std::u16string title;
  std::u16string author;
  std::u16string application = u"Plexidune";
  // creation/save time as a Windows FILETIME (100 ns since 1601-01-01 UTC); 0 = not set
  std::uint64_t createdFiletime = 0;
};

// A Word 97-2003 file is a compound file of 512-byte sectors, which may be no larger than
// 2 GB; every position in it is a 32-bit number.
inline constexpr std::size_t kLargestFile = std::size_t{1} << 31;

// A complete .doc file (a compound file) laid out and ready to be written, or why the
// document cannot be one: its text and properties would not fit in `largestFile` bytes.
// Its write(sink) walks `document` (which must outlive it and stay unchanged) as the bytes
// go, so that a large document's file is never held whole in memory.
Result<cfb::CompoundFileWriter> layOutDocument(const Document& document,
                                               const DocumentInfo& info = {},
                                               std::size_t largestFile = kLargestFile);

// The bytes of that file, whole.
Result<std::vector<std::byte>> writeDocument(const Document& document,
                                             const DocumentInfo& info = {},
                                             std::size_t largestFile = kLargestFile);

}  // namespace plexidune::formats::doc

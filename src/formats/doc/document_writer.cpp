// Puts the parts together: the WordDocument stream (FIB, text, property pages, section
// properties), the 1Table stream (stylesheet, PLCs, piece table, fonts, settings), the
// Data stream when wide tables need it, the property-set streams and CompObj, all in one
// compound file.
#include "formats/doc/document_writer.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "formats/cfb/compound_file_writer.h"
#include "formats/common/byte_writer.h"
#include "formats/doc/associated_strings.h"
#include "formats/doc/document_settings.h"
#include "formats/doc/document_text.h"
#include "formats/doc/file_information_block.h"
#include "formats/doc/font_table.h"
#include "formats/doc/object_class_stream.h"
#include "formats/doc/property_pages.h"
#include "formats/doc/property_set_streams.h"
#include "formats/doc/section_properties.h"
#include "formats/doc/sprm.h"
#include "formats/doc/stylesheet.h"

namespace plexidune::formats::doc {
namespace {

constexpr std::uint32_t kTextStart = 1024;  // after the FIB, where Word 97 puts the text
constexpr std::size_t kPageSize = 512;
// Word never writes these two streams shorter than this.
constexpr std::size_t kMinimumStreamSize = 4096;

std::vector<std::vector<std::uint8_t>> characterProperties() {
  Grpprl latin;
  latin.add(sprm::kCRgFtc0, font::kTimesNewRoman)
      .add(sprm::kCRgLid0_80, 0x0409)
      .add(sprm::kCRgLid0, 0x0409);
  Grpprl eastAsian;
  eastAsian.add(sprm::kCIdctHint, 1)
      .add(sprm::kCRgFtc1, font::kSimSun)
      .add(sprm::kCRgLid1_80, 0x0804)
      .add(sprm::kCRgLid1, 0x0804);
  return {latin.bytes(), eastAsian.bytes()};
}

// A paragraph's properties must fit in one page beside at least one run; longer ones
// (the row ends of wide tables) move to the Data stream and the page keeps a reference.
std::vector<std::vector<std::uint8_t>> movingLargeProperties(
    const std::vector<std::vector<std::uint8_t>>& properties, ByteWriter& data) {
  std::vector<std::vector<std::uint8_t>> out = properties;
  for (auto& p : out) {
    if (p.size() <= kLargestPropertyInPage) continue;
    const auto fc = static_cast<std::uint32_t>(data.size());
    data.u16(static_cast<std::uint16_t>(p.size() - 2));
    data.append(std::span<const std::uint8_t>(p).subspan(2));
    Grpprl reference;
    reference.add(sprm::kPHugePapx, fc);
    p.resize(2);  // the style index stays
    p.insert(p.end(), reference.bytes().begin(), reference.bytes().end());
  }
  return out;
}

std::uint32_t fcOf(std::uint32_t cp) { return kTextStart + 2 * cp; }

// A bin table: the first fc of each page and the end, then each page's number.
void writeBinTable(ByteWriter& table, const PropertyPages& pages, std::uint32_t firstPage) {
  for (std::uint32_t fc : pages.pageFcs) table.u32(fc);
  for (std::size_t i = 0; i + 1 < pages.pageFcs.size(); ++i)
    table.u32(firstPage + static_cast<std::uint32_t>(i));
}

}  // namespace

Error tooLarge(std::size_t largestFile) {
  const char* unit = "bytes";
  std::size_t amount = largestFile;
  for (const char* larger : {"KB", "MB", "GB"}) {
    if (amount < 1024 || amount % 1024 != 0) break;
    amount /= 1024;
    unit = larger;
  }
  return fail("the document is too large for a Word 97-2003 file (at most " +
              std::to_string(amount) + " " + unit + ")");
}

Result<cfb::CompoundFileWriter> layOutDocument(const Document& document, const DocumentInfo& info,
                                               std::size_t largestFile) {
  const std::size_t limit = std::min(largestFile, kLargestFile);
  // The paragraphs' runs, one for each of a large document's many paragraphs, are never
  // kept: the pages are planned, and later written, from walks of the model that give them
  // anew.
  std::uint32_t paragraphCount = 0;
  DocumentText text = layOutText(document, [&](const ParagraphRun&) { ++paragraphCount; });
  std::vector<std::uint32_t> rowEnds = std::move(text.rowEnds);
  const RunSource paragraphRuns = [&document, &rowEnds](const EachRun& each) {
    forEachParagraphRun(document, rowEnds, each);
  };
  // The text alone takes two bytes a character; checked before any position is worked out,
  // so that no 32-bit position below can wrap around.
  if (limit <= kTextStart || text.length > (limit - kTextStart) / 2) return tooLarge(limit);
  const auto cpCount = static_cast<std::uint32_t>(text.length);

  // WordDocument: the FIB, the text from kTextStart, then on whole pages the character and
  // paragraph pages and the section properties. Only its layout is worked out here: its
  // bytes are written straight into the file below.
  const std::size_t textEnd = kTextStart + 2 * std::size_t{cpCount};
  const std::size_t textPagesEnd = (textEnd + kPageSize - 1) / kPageSize * kPageSize;

  std::vector<PropertyRun> runs;
  runs.reserve(text.characters.size());
  for (const CharacterRun& r : text.characters)
    runs.push_back({r.endCp, r.script == Script::EastAsian ? 1u : 0u});
  PropertyPages chpx = characterPages(kTextStart, runs, characterProperties());
  const auto chpxFirstPage = static_cast<std::uint32_t>(textPagesEnd / kPageSize);
  std::vector<PropertyRun>().swap(runs);

  // The paragraph pages, the most of WordDocument after the text, are only planned here and
  // written into the file.
  ByteWriter data;
  std::vector<std::vector<std::uint8_t>> paragraphProperties =
      movingLargeProperties(text.paragraphProperties, data);
  text = DocumentText{};
  const PropertyPages papx =
      paragraphPagePlan(kTextStart, paragraphRuns, paragraphCount, paragraphProperties);
  const std::size_t papxAt = textPagesEnd + chpx.bytes.size();
  const auto papxFirstPage = static_cast<std::uint32_t>(papxAt / kPageSize);

  const std::size_t papxSize = papx.byteCount();
  const std::size_t sepxAt = papxAt + papxSize;
  std::vector<std::uint8_t> sepx = sectionProperties();
  const std::size_t wordEnd = sepxAt + 2 + sepx.size();
  const std::size_t wordSize = std::max(wordEnd, kMinimumStreamSize);

  // 1Table.
  FibContents fib;
  fib.textStart = kTextStart;
  fib.textEnd = fcOf(cpCount);
  fib.streamEnd = static_cast<std::uint32_t>(wordEnd);
  fib.mainTextLength = cpCount;
  ByteWriter table;
  auto place = [&](std::size_t pair, auto&& write) {
    const auto start = static_cast<std::uint32_t>(table.size());
    write();
    fib.pairs[pair] = {start, static_cast<std::uint32_t>(table.size() - start)};
  };
  place(fib::kStshf, [&] { table.append(stylesheet()); });
  fib.pairs[fib::kStshfOrig] = fib.pairs[fib::kStshf];
  place(fib::kPlcfSed, [&] {
    table.u32(0);
    table.u32(cpCount);
    table.u16(0);
    table.u32(static_cast<std::uint32_t>(sepxAt));
    table.u16(0);
    table.u32(0xFFFFFFFF);  // no printer settings
  });
  place(fib::kPlcfBteChpx, [&] { writeBinTable(table, chpx, chpxFirstPage); });
  place(fib::kPlcfBtePapx, [&] { writeBinTable(table, papx, papxFirstPage); });
  place(fib::kClx, [&] {
    // One piece holds the whole text, stored as UTF-16.
    table.u8(0x02);
    table.u32(4 * 2 + 8);
    table.u32(0);
    table.u32(cpCount);
    table.u16(0);
    table.u32(kTextStart);
    table.u16(0);
  });
  place(fib::kSttbfFfn, [&] { table.append(fontTable()); });
  place(fib::kDop, [&] { table.append(documentSettings(info.createdFiletime, paragraphCount)); });
  place(fib::kSttbfAssoc, [&] { table.append(associatedStrings(info.author)); });
  if (table.size() < kMinimumStreamSize) table.zeros(kMinimumStreamSize - table.size());

  std::vector<std::byte> fibBytes = fileInformationBlock(fib);

  // The streams, and what the compound file adds to them: a 4-byte FAT entry for every
  // 512-byte sector (1/128), its DIFAT, the directory, the padding of each stream.
  const std::size_t streams = wordSize + table.size() + data.size();
  if (streams + streams / 64 + (std::size_t{1} << 16) > limit) return tooLarge(limit);

  cfb::CompoundFileWriter file;
  // The class id of a Word document.
  file.setRootClsid({0x06, 0x09, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00,
                     0x00, 0x00, 0x46});
  // Written front to back as the file is, from the model: the text and the paragraph pages
  // are never held whole, neither here nor in the file's bytes.
  auto writeWord = [&document, fibBytes = std::move(fibBytes), textEnd, textPagesEnd,
                    characterPageBytes = std::move(chpx.bytes), rowEnds = std::move(rowEnds),
                    paragraphProperties = std::move(paragraphProperties), papxSize, sepxAt,
                    sepx = std::move(sepx)](cfb::StreamOutput& word) {
    word.put(fibBytes);
    word.padTo(kTextStart);
    writeMainText(document, textEnd - kTextStart, word);
    word.padTo(textPagesEnd);
    word.put(characterPageBytes);
    const RunSource runs = [&document, &rowEnds](const EachRun& each) {
      forEachParagraphRun(document, rowEnds, each);
    };
    writeParagraphPages(kTextStart, runs, paragraphProperties, papxSize, word);
    word.padTo(sepxAt);
    std::byte sepxSize[2];
    putLittleEndian(sepxSize, static_cast<std::uint16_t>(sepx.size()));
    word.put(sepxSize);
    word.put(std::as_bytes(std::span<const std::uint8_t>(sepx)));
  };
  file.addStream({u"WordDocument"}, wordSize, cfb::StreamWriter(std::move(writeWord)));
  file.addStream({u"1Table"}, table.take());
  if (data.size() > 0) file.addStream({u"Data"}, data.take());
  file.addStream({u"\005SummaryInformation"}, summaryInformation(info));
  file.addStream({u"\005DocumentSummaryInformation"}, documentSummaryInformation());
  file.addStream({u"\001CompObj"}, objectClassStream());
  return file;
}

Result<std::vector<std::byte>> writeDocument(const Document& document, const DocumentInfo& info,
                                             std::size_t largestFile) {
  auto file = layOutDocument(document, info, largestFile);
  if (!file) return file.error();
  return file->write();
}

}  // namespace plexidune::formats::doc

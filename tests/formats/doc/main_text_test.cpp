// The main text is laid out in one walk of the model and written into the file in another,
// and its paragraphs' runs are given anew by further walks: the text the file holds, its
// length and its runs must agree, characters that need mending (control characters, lone
// surrogates) included, at paragraph and cell edges too.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "formats/cfb/compound_file_reader.h"
#include "formats/common/byte_cursor.h"
#include "formats/doc/document_text.h"
#include "formats/doc/document_writer.h"

namespace plexidune::formats::doc {
namespace {

// The text of the WordDocument stream from kTextStart, as long as its FIB's ccpText says.
std::u16string textInFile(const std::vector<std::byte>& file) {
  auto reader = cfb::CompoundFileReader::open(Bytes(file));
  EXPECT_TRUE(reader.ok());
  if (!reader) return {};
  auto id = reader->find(reader->rootId(), u"WordDocument");
  EXPECT_TRUE(id.ok());
  auto stream = reader->read(*id);
  EXPECT_TRUE(stream.ok());
  ByteCursor cursor(stream->bytes());
  cursor.seek(0x4C);  // ccpText, the first of the FIB's 32-bit counts
  const std::uint32_t length = cursor.u32().value_or(0);
  cursor.seek(1024);
  std::u16string text;
  for (std::uint32_t i = 0; i < length; ++i) text.push_back(cursor.u16().value_or(0));
  return text;
}

Table oneCellTable(std::vector<Paragraph> paragraphs) {
  Table table{1, 1, {}};
  table.cells.push_back({0, 0, 1, 1, std::move(paragraphs)});
  return table;
}

TEST(MainText, TheFileHoldsTheTextAsLaidOut) {
  const struct {
    const char* name;
    std::vector<Block> blocks;
    std::u16string text;
    std::vector<std::uint32_t> scriptChanges;  // where the character runs end, the last included
  } cases[] = {
      {"an empty document", {Paragraph{}}, u"\r", {1}},
      {"control characters become spaces, tabs and line breaks stay",
       {Paragraph{u"a\x01"
                  u"b\tc\vd\x1F"}},
       u"a b\tc\x0B"
       u"d \r",
       {9}},
      {"a surrogate pair is kept, lone halves become U+FFFD",
       {Paragraph{u"x\xD83D\xDE00y"}, Paragraph{u"\xDE00\xD83D"}},
       u"x\xD83D\xDE00y\r\xFFFD\xFFFD\r",
       {8}},
      {"a pair is never made across a paragraph mark",
       {Paragraph{u"a\xD800"}, Paragraph{u"\xDC00"
                                         u"b"}},
       u"a\xFFFD\r\xFFFD"
       u"b\r",
       {6}},
      {"East Asian text takes runs of its own, a supplementary ideograph as one character",
       {Paragraph{u"ab\x4E2D\x6587 cd"}, Paragraph{u"\xD840\xDC00z"}},
       u"ab\x4E2D\x6587 cd\r\xD840\xDC00z\r",
       {2, 5, 8, 10, 12}},
      {"a table ends in a paragraph outside it",
       {Paragraph{u"before"}, oneCellTable({Paragraph{u"one"}, Paragraph{u"t\xDBFFwo"}})},
       u"before\rone\rt\xFFFDwo\a\a\r",
       {18}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Document document;
    document.blocks.assign(c.blocks.begin(), c.blocks.end());
    const DocumentText layout = layOutText(document);
    EXPECT_EQ(mainText(document), c.text);
    EXPECT_EQ(layout.length, c.text.size());
    ASSERT_FALSE(layout.paragraphs.empty());
    EXPECT_EQ(layout.paragraphs.back().endCp, c.text.size());
    // The walks that give the paragraphs' runs without keeping them give the same runs.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> kept, given, givenAlone;
    for (const ParagraphRun& run : layout.paragraphs) kept.emplace_back(run.endCp, run.property);
    const DocumentText withoutRuns = layOutText(
        document, [&](const ParagraphRun& run) { given.emplace_back(run.endCp, run.property); });
    forEachParagraphRun(document, layout.rowEnds, [&](const ParagraphRun& run) {
      givenAlone.emplace_back(run.endCp, run.property);
    });
    EXPECT_EQ(given, kept);
    EXPECT_EQ(givenAlone, kept);
    EXPECT_TRUE(withoutRuns.paragraphs.empty());
    EXPECT_EQ(withoutRuns.length, layout.length);
    std::vector<std::uint32_t> changes;
    for (const CharacterRun& run : layout.characters) changes.push_back(run.endCp);
    EXPECT_EQ(changes, c.scriptChanges);
    auto file = writeDocument(document);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(textInFile(*file), c.text);
  }
}

}  // namespace
}  // namespace plexidune::formats::doc

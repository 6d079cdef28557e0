// The converter's --all-text on a built deck whose texts the conversion run never looks for
// (see tests/formats/ppt/all_text_deck.h): each text once, in its place, read back through
// LibreOffice; without the option the document is what the run always wrote.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "converter_run.h"
#include "ppt/all_text_deck.h"

using namespace plexidune::testing;
namespace fs = std::filesystem;

namespace {

const std::string kConverter = PLEXIDUNE_CONVERTER;

class AllText : public ConverterTest {
 protected:
  fs::path deck() {
    const fs::path path = dir_ / "all-text.ppt";
    const auto bytes = plexidune::formats::ppt::testing::allTextDeck();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
};

TEST_F(AllText, WritesGroupsMasterFootersAndCommentsEachInItsPlace) {
  if (!have("soffice")) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  const struct {
    const char* options;
    std::vector<std::string> paragraphs;
  } cases[] = {
      {"", {"Slide title", "After the group", "The notes", "Second slide", "Own footer", ""}},
      // The master's text and the footers come first (behind the slide's shapes), the
      // group's texts and table in the group's place, the comment after the notes. The
      // second slide hides the master's shapes and has a footer of its own, so only its
      // number is added.
      {"--all-text",
       {"Master's own text", "Deck footer", "1", "Slide title", "Grouped", "Nested deeper",
        "Cell one", "Cell two", "", "After the group", "The notes",
        "Ann Reviewer: Check this figure", "2", "Second slide", "Own footer", ""}},
      {"--all-text --markers",
       {"",
        "",
        "Page No.1",
        "",
        "",
        "WordsFromSlide",
        "",
        "",
        "Master's own text",
        "Deck footer",
        "1",
        "Slide title",
        "Grouped",
        "Nested deeper",
        "Cell one",
        "Cell two",
        "",
        "After the group",
        "",
        "",
        "WordsFromNotePage",
        "",
        "The notes",
        "",
        "",
        "WordsFromComments",
        "",
        "Ann Reviewer: Check this figure",
        "",
        "",
        "Page No.2",
        "",
        "",
        "WordsFromSlide",
        "",
        "",
        "2",
        "Second slide",
        "Own footer",
        "",
        "",
        "WordsFromNotePage",
        "",
        "",
        "",
        "WordsFromComments",
        "",
        ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const fs::path ppt = deck();
    const Outcome o = run(kConverter + " " + c.options + " " + quote(ppt));
    ASSERT_EQ(o.status, 0) << o.err;
    const fs::path doc = ppt.string() + ".Plexidune.doc";
    EXPECT_EQ(libreOfficeParagraphs(doc, dir_), c.paragraphs);
    // The cells are one table's, of one row, as they were in the group.
    const std::string xml = libreOfficeConversion(doc, dir_, "fodt", "fodt");
    const bool allText = std::string(c.options).find("--all-text") != std::string::npos;
    EXPECT_EQ(occurrences(xml, "<table:table "), allText ? 1 : 0);
    EXPECT_EQ(occurrences(xml, "<table:table-row"), allText ? 1 : 0);
    fs::remove(doc);
  }
}

}  // namespace

// The converter's --all-text on a built deck whose texts the conversion run never looks for
// (see tests/formats/ppt/all_text_deck.h): each text once, in its place, read back through
// LibreOffice; without the option the document is what the run always wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "converter_run.h"
#include "ppt/all_text_deck.h"
#include "support/corpus.h"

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

// A corpus deck's bytes with some changed in place: each change finds `at` (which must occur
// once) and writes `bytes` from `offset` past its start.
struct Patch {
  std::string at;
  std::size_t offset;
  std::string bytes;
};

fs::path patched(const fs::path& from, const fs::path& to, const std::vector<Patch>& patches) {
  std::ifstream in(from, std::ios::binary);
  std::string file(std::istreambuf_iterator<char>(in), {});
  for (const Patch& p : patches) {
    const auto at = file.find(p.at);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(file.find(p.at, at + 1), std::string::npos) << from;
    if (at != std::string::npos) file.replace(at + p.offset, p.bytes.size(), p.bytes);
  }
  std::ofstream(to, std::ios::binary) << file;
  return to;
}

// The DocumentAtom's header; its "omit on the title slide" byte is 37 bytes into its body.
const std::string kDocumentAtom("\x01\x00\xE9\x03\x28\x00\x00\x00", 8);
const Patch kOmitOnTitleSlide{kDocumentAtom, 8 + 37, std::string("\x01", 1)};

class AllTextFooters : public ConverterTest {
 protected:
  // The text of the deck's slides as LibreOffice draws them (its PDF's text).
  std::string rendered(const fs::path& ppt) {
    const fs::path profile = dir_ / "lo-profile";
    const Outcome pdf =
        run("cd " + quote(dir_) + " && soffice -env:UserInstallation=file://" + profile.string() +
            " --headless --convert-to pdf --outdir " + quote(dir_ / "pdf") + " " + quote(ppt));
    EXPECT_EQ(pdf.status, 0) << pdf.err;
    const fs::path txt = dir_ / "pdf" / (ppt.stem().string() + ".txt");
    const Outcome text =
        run("pdftotext -enc UTF-8 " + quote(dir_ / "pdf" / (ppt.stem().string() + ".pdf")) + " " +
            quote(txt));
    EXPECT_EQ(text.status, 0) << text.err;
    std::ifstream in(txt);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// Each footer text shows as often in the document as on the slides LibreOffice draws: the
// master's footer place is what shows the presentation's footer, a master without one shows
// none, and a title slide shows none when the presentation keeps them off title slides.
TEST_F(AllTextFooters, WritesTheFootersTheSlidesShowAsLibreOfficeDrawsThem) {
  PLEXIDUNE_REQUIRE_CORPUS();
  if (!have("soffice") || !have("pdftotext"))
    PLEXIDUNE_MISSING("LibreOffice (soffice) and pdftotext (poppler-utils) are needed");
  const fs::path corpus = plexidune::testing::corpusFolder();
  const struct {
    const char* deck;
    std::vector<Patch> patches;
    std::vector<std::string> footers;  // the texts to count
    std::vector<int> shown;            // how often each shows
  } cases[] = {
      // A title slide whose master has a footer place.
      {"bug58144-headers-footers-2003.ppt", {}, {"Confidential"}, {1}},
      // The same kept off the title slide.
      {"bug58144-headers-footers-2003.ppt", {kOmitOnTitleSlide}, {"Confidential"}, {0}},
      // Slides of another layout keep them all the same.
      {"headers_footers.ppt",
       {kOmitOnTitleSlide},
       {"Global Slide Footer", "per-slide footer"},
       {1, 1}},
      // A master with a slide-number place only: the date and footer the settings ask for
      // show on no slide.
      {"bug58516.ppt", {}, {"Axel Drees"}, {0}},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.deck) + " case " + std::to_string(index));
    const fs::path ppt =
        patched(corpus / c.deck, dir_ / ("deck" + std::to_string(index++) + ".ppt"), c.patches);
    const Outcome o = run(kConverter + " -q --all-text " + quote(ppt));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto paragraphs = libreOfficeParagraphs(ppt.string() + ".Plexidune.doc", dir_);
    const std::string drawn = rendered(ppt);
    for (std::size_t i = 0; i < c.footers.size(); ++i) {
      const std::string& footer = c.footers[i];
      EXPECT_EQ(std::count(paragraphs.begin(), paragraphs.end(), footer), c.shown[i]) << footer;
      EXPECT_EQ(occurrences(drawn, footer), c.shown[i]) << footer << " in LibreOffice's drawing";
    }
  }
}

// A German presentation's date reads in German: the deck's language (its Environment's
// TextSIExceptionAtom) made German, and its footer date the long date.
TEST_F(AllTextFooters, WritesTheDateInThePresentationsLanguage) {
  PLEXIDUNE_REQUIRE_CORPUS();
  if (!have("soffice")) PLEXIDUNE_MISSING("LibreOffice (soffice) is needed");
  const std::string textException("\x00\x00\xA9\x0F\x0A\x00\x00\x00\x07\x00\x00\x00", 12);
  const std::string slideSettings("\x00\x00\xDA\x0F\x04\x00\x00\x00\x00\x00\x2B\x00", 12);
  const fs::path ppt =
      patched(plexidune::testing::corpusFolder() / "headers_footers.ppt", dir_ / "german.ppt",
              {{textException, 14, std::string("\x07\x04", 2)},   // de-DE
               {slideSettings, 8, std::string("\x01\x00", 2)}});  // the long date
  const Outcome o = run(kConverter + " -q --all-text " + quote(ppt));
  ASSERT_EQ(o.status, 0) << o.err;
  const auto paragraphs = libreOfficeParagraphs(ppt.string() + ".Plexidune.doc", dir_);
  ASSERT_FALSE(paragraphs.empty());
  const std::regex german(
      "(Sonntag|Montag|Dienstag|Mittwoch|Donnerstag|Freitag|Samstag), [0-9]{1,2}\\. "
      "(Januar|Februar|März|April|Mai|Juni|Juli|August|September|Oktober|November|Dezember) "
      "[0-9]{4}");
  EXPECT_TRUE(std::regex_match(paragraphs.front(), german)) << paragraphs.front();
  // The second slide's own settings keep their fixed text.
  EXPECT_NE(std::find(paragraphs.begin(), paragraphs.end(), "custom date format"),
            paragraphs.end());
}

}  // namespace

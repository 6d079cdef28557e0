// The PowerPoint 2007+ corpus through the converter (--all-text, so that groups, masters
// and comments count too), its documents read back by LibreOffice, against LibreOffice's
// own reading of the same decks (tests/data/pptx-reference, made by
// tests/tools/pptx_reference.py): line for line, each deck both read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "converter_run.h"
#include "support/corpus.h"

using namespace plexidune::testing;
namespace fs = std::filesystem;

namespace {

const std::string kConverter = PLEXIDUNE_CONVERTER;

// Where the two readings part, and why our side is the one PowerPoint takes.
const std::map<std::string, std::string> kKnownDifferences = {
    // SmartArt: PowerPoint's object model gives a diagram no text frame (its text is in its
    // nodes), so the run writes none; LibreOffice draws the diagram's cached drawing.
    {"60810.pptx", "SmartArt"},
    {"ae.ac.uaeu.faculty_nafaachbili_GeomLec1.pptx", "SmartArt"},
    {"smartart-simple.pptx", "SmartArt"},
};

// A paragraph, soft break or cell: one line each, its white space collapsed.
std::vector<std::string> linesOf(std::string text) {
  // Unicode's spaces count as white space, as in the reference's own reading.
  static const std::regex spaces(
      "\xC2[\x85\xA0]|\xE1\x9A\x80|\xE2\x80[\x80-\x8A\xA8\xA9\xAF]|\xE2\x81\x9F|"
      "\xE3\x80\x80");
  text = std::regex_replace(text, spaces, " ");
  std::vector<std::string> out;
  static const std::regex separators("[\\t\\x0b\\r\\n\\x07]");
  for (std::sregex_token_iterator it(text.begin(), text.end(), separators, -1), end; it != end;
       ++it) {
    std::string line;
    std::istringstream words(it->str());
    for (std::string word; words >> word;) line += (line.empty() ? "" : " ") + word;
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

// Fields the converter fills in where LibreOffice shows none: slide numbers and the date.
bool isField(const std::string& line) {
  static const std::regex field(
      "[0-9]+|[0-9/.:\\- ]+( ?[AP]M)?|[A-Z][a-z]+, [A-Z][a-z]+ [0-9]+, [0-9]+");
  return std::regex_match(line, field);
}

}  // namespace

TEST_F(ConverterTest, ThePptxCorpusReadsAsLibreOfficeReadsIt) {
  const fs::path corpus = corpusFolder().parent_path() / "pptx";
  if (!fs::is_directory(corpus))
    PLEXIDUNE_MISSING("the PowerPoint 2007+ corpus is not at " + corpus.string());
  if (!have("soffice")) PLEXIDUNE_MISSING("LibreOffice (soffice) is not installed");
  const fs::path reference = fs::path(PLEXIDUNE_TEST_DATA_DIR) / "pptx-reference";
  const fs::path decks = dir_ / "decks";
  fs::create_directories(decks);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    names.push_back(entry.path().filename().string());
    copy(entry.path(), "decks/" + names.back());
  }
  std::sort(names.begin(), names.end());
  ASSERT_GE(names.size(), 59u);

  // Found by their names in the walk, every kind of the family among them.
  const Outcome o = run("cd " + quote(dir_) + " && " + kConverter + " -q -j4 --all-text -r decks");
  EXPECT_EQ(o.status, 1) << o.err;  // the decks that are broken beyond reading
  const Outcome lo = run("cd " + quote(decks) + " && soffice -env:UserInstallation=file://" +
                         (dir_ / "lo-profile").string() +
                         " --headless --convert-to 'txt:Text (encoded):UTF8' --outdir txt *.doc");
  ASSERT_EQ(lo.status, 0) << lo.err;

  int both = 0, equal = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::ifstream in(reference / (name + ".txt"));
    ASSERT_TRUE(in) << "no reference text for " << name;
    std::vector<std::string> slides, footers, masters;
    std::vector<std::string>* section = nullptr;
    bool refused = false;
    for (std::string line; std::getline(in, line);) {
      if (line == "# refused") {
        refused = true;
      } else if (line == "# slides") {
        section = &slides;
      } else if (line == "# footers") {
        section = &footers;
      } else if (line == "# masters") {
        section = &masters;
      } else if (section && !line.empty()) {
        section->push_back(line);
      }
    }
    const fs::path document = decks / (name + ".Plexidune.doc");
    if (refused) {
      // What LibreOffice cannot open is refused here too, by name, with a reason.
      EXPECT_FALSE(fs::exists(document));
      EXPECT_NE(o.err.find(name + ": The presentation could not be read"), std::string::npos)
          << o.err;
      continue;
    }
    ++both;
    ASSERT_TRUE(fs::exists(document)) << o.err;
    std::ifstream text(decks / "txt" / (name + ".Plexidune.txt"));
    std::string read(std::istreambuf_iterator<char>(text), {});
    if (read.rfind("\xEF\xBB\xBF", 0) == 0) read.erase(0, 3);
    const std::vector<std::string> ours = linesOf(read);
    const std::set<std::string> oursSet(ours.begin(), ours.end());
    const std::set<std::string> slideSet(slides.begin(), slides.end());
    std::set<std::string> theirs = slideSet;
    theirs.insert(footers.begin(), footers.end());
    std::vector<std::string> missing, extra;
    for (const auto& line : theirs)
      if (!oursSet.contains(line)) missing.push_back(line);
    theirs.insert(masters.begin(), masters.end());
    for (const auto& line : oursSet)
      if (!theirs.contains(line) && !isField(line)) extra.push_back(line);
    EXPECT_TRUE(extra.empty()) << "lines LibreOffice does not read, first: " << extra.front();
    auto known = kKnownDifferences.find(name);
    if (known == kKnownDifferences.end())
      EXPECT_TRUE(missing.empty()) << missing.size() << " lines LibreOffice reads are missing, "
                                   << "first: " << missing.front();
    else
      EXPECT_FALSE(missing.empty()) << "the known difference (" << known->second << ") is gone";
    // Paragraph for paragraph: the lines both read come in the same order (the master's,
    // which the converter writes before each slide's own, left aside).
    std::vector<std::string> oursInOrder, theirsInOrder;
    for (const auto& line : ours)
      if (slideSet.contains(line)) oursInOrder.push_back(line);
    for (const auto& line : slides)
      if (oursSet.contains(line)) theirsInOrder.push_back(line);
    if (known == kKnownDifferences.end()) {
      EXPECT_EQ(oursInOrder, theirsInOrder);
    }
    if (missing.empty() && extra.empty() && oursInOrder == theirsInOrder) ++equal;
  }
  EXPECT_EQ(both, 55);
  RecordProperty("decks_read_by_both", both);
  RecordProperty("decks_equal", equal);
}

TEST_F(ConverterTest, A2007PackageIsTakenByItsContentWhenNamedDirectly) {
  const fs::path corpus = corpusFolder().parent_path() / "pptx";
  if (!fs::is_directory(corpus))
    PLEXIDUNE_MISSING("the PowerPoint 2007+ corpus is not at " + corpus.string());
  const fs::path deck = copy(corpus / "sample.pptx", "sample.bin");
  Outcome o = run(kConverter + " -q " + quote(deck));
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(fs::exists(dir_ / "sample.bin.Plexidune.doc"));
  // A zip that is no presentation keeps the refusal of a name the converter does not take.
  const fs::path other = dir_ / "archive.bin";
  std::ofstream(other) << "PK\x03\x04 junk";
  o = run(kConverter + " -q " + quote(other));
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("archive.bin: not a presentation: it is a zip archive"), std::string::npos)
      << o.err;
}

// An encrypted 2007+ package (standard and agile encryption, made by a tool nobody here
// wrote) opens with its password, as a 97-2003 deck does, and keeps its clear refusal
// without it.
TEST_F(ConverterTest, AnEncryptedPackageOpensWithItsPassword) {
  for (const char* name : {"two-slides-standard-hello.pptx", "two-slides-agile-hello.pptx"}) {
    SCOPED_TRACE(name);
    const fs::path deck = copy(fs::path(PLEXIDUNE_TEST_DATA_DIR) / "pptx" / name);
    Outcome o = run("PLEXIDUNE_PASSWORD=hello " + std::string(PLEXIDUNE_CONVERTER) +
                    " --to txt " + quote(deck) + " </dev/null");
    EXPECT_EQ(o.status, 0) << o.err;
    std::ifstream text(deck.string() + ".Plexidune.txt");
    const std::string written{std::istreambuf_iterator<char>(text), {}};
    EXPECT_NE(written.find("Notes of slide one"), std::string::npos) << written;
    o = run("PLEXIDUNE_PASSWORD=wrong " + std::string(PLEXIDUNE_CONVERTER) + " " + quote(deck) +
            " </dev/null");
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("password-protected, and no password given opens it"),
              std::string::npos)
        << o.err;
  }
}

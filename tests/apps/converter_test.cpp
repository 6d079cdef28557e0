// The converter end to end, on real presentations, its document read back by readers
// nobody here wrote (LibreOffice, catdoc).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "converter_run.h"
#include "support/corpus.h"

using namespace plexidune::testing;
namespace fs = std::filesystem;

namespace {

const std::string kConverter = PLEXIDUNE_CONVERTER;

const fs::path kFixture = fs::path(PLEXIDUNE_TEST_DATA_DIR) / "ppt" / "two-slides.ppt";

}  // namespace

TEST_F(ConverterTest, ConvertsTheTwoSlideFixtureWithAndWithoutMarkers) {
  if (!have("soffice")) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  const fs::path ppt = copy(kFixture, "talk.ppt");
  const std::vector<std::string> plain = paragraphsOf(
      "First slide\r\nHello world\rSecond line\r\nNotes of slide one\r\n"
      "Second slide\r\n");
  const std::vector<std::string> marked = paragraphsOf(
      "\r\n\r\nPage No.1\r\n\r\n\r\nWordsFromSlide\r\n\r\n\r\nFirst slide\r\n"
      "Hello world\rSecond line\r\n\r\n\r\nWordsFromNotePage\r\n\r\nNotes of slide one\r\n"
      "\r\n\r\nPage No.2\r\n\r\n\r\nWordsFromSlide\r\n\r\n\r\nSecond slide\r\n"
      "\r\n\r\nWordsFromNotePage\r\n\r\n");
  for (const bool markers : {false, true}) {
    SCOPED_TRACE(markers ? "with markers" : "without markers");
    const Outcome o = run(kConverter + (markers ? " --markers " : " ") + quote(ppt));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "OK,All Done.\n");
    const fs::path doc = dir_ / "talk.ppt.Plexidune.doc";
    ASSERT_TRUE(fs::exists(doc));
    EXPECT_EQ(libreOfficeParagraphs(doc, dir_), markers ? marked : plain);
    if (have("catdoc")) {
      const Outcome c = run("catdoc -d utf-8 " + quote(doc));
      EXPECT_NE(c.out.find(markers ? "WordsFromNotePage" : "Notes of slide one"), std::string::npos)
          << c.out;
    }
  }
}

TEST_F(ConverterTest, TheSampleCarriesChineseTextAndItsTable) {
  if (!have("soffice")) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  const fs::path ppt = copy(fs::path(PLEXIDUNE_SOURCE_DIR) / "examples" / "sample.ppt");
  const Outcome o = run(kConverter + " " + quote(ppt));
  ASSERT_EQ(o.status, 0) << o.err;
  const fs::path doc = dir_ / "sample.ppt.Plexidune.doc";
  const std::string page = libreOfficeConversion(doc, dir_, "html", "html");
  EXPECT_NE(page.find("文件拖入窗口。"), std::string::npos);  // runs split by script
  EXPECT_NE(page.find("这是演讲者备注"), std::string::npos);
  std::smatch table;
  ASSERT_TRUE(std::regex_search(page, table, std::regex("<table[\\s\\S]*?</table>")));
  const std::string t = table.str();
  EXPECT_EQ(occurrences(t, "<tr"), 2);
  EXPECT_EQ(occurrences(t, "<td"), 6);
  for (const char* cell : {"Name", "名称", "Value", "Alpha", "甲"})
    EXPECT_NE(t.find(cell), std::string::npos) << cell;
}

TEST_F(ConverterTest, RefusesWhatIsNotAPresentationAndSaysWhy) {
  const fs::path pptx = dir_ / "slides.pptx";
  std::ofstream(pptx) << "PK\x03\x04";
  const fs::path zip = dir_ / "renamed.ppt";
  std::ofstream(zip) << "PK\x03\x04 not really a presentation";
  const fs::path missing = dir_ / "missing.ppt";

  Outcome o = run(kConverter + " " + quote(pptx));
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("slides.pptx"), std::string::npos) << o.err;
  EXPECT_FALSE(fs::exists(dir_ / "slides.pptx.Plexidune.doc"));

  o = run(kConverter + " " + quote(zip) + " " + quote(missing));
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("renamed.ppt"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("zip"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("missing.ppt"), std::string::npos) << o.err;
  EXPECT_NE(o.out.find("[2/2]"), std::string::npos) << o.out;

  EXPECT_EQ(run(kConverter).status, 2);
  EXPECT_EQ(run(kConverter + " --bogus x.ppt").status, 2);
  EXPECT_EQ(run(kConverter + " --version").out, "Plexidune 2.00\n");
}

TEST_F(ConverterTest, AnEarlierOutputIsReplacedWhole) {
  const fs::path ppt = copy(kFixture, "talk.ppt");
  const fs::path doc = dir_ / "talk.ppt.Plexidune.doc";
  std::ofstream(doc) << std::string(200000, 'x');
  ASSERT_EQ(run(kConverter + " " + quote(ppt)).status, 0);
  std::ifstream in(doc, std::ios::binary);
  std::string head(8, '\0');
  in.read(head.data(), 8);
  EXPECT_EQ(head, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");  // a compound file, not the old bytes
  EXPECT_LT(fs::file_size(doc), 200000u);
  // and the presentation itself is untouched
  std::ifstream a(ppt, std::ios::binary), b(kFixture, std::ios::binary);
  EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b)));
}

TEST_F(ConverterTest, ASaveThatCannotBeMadeIsReportedNotDone) {
  const fs::path ppt = copy(kFixture, "talk.ppt");
  fs::create_directory(dir_ / "talk.ppt.Plexidune.doc");  // the output name is a folder
  const Outcome o = run(kConverter + " " + quote(ppt));
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out.find("OK,All Done."), std::string::npos);
  EXPECT_NE(o.err.find("talk.ppt.Plexidune.doc"), std::string::npos) << o.err;
}

TEST_F(ConverterTest, EveryCorpusFileConvertsOrFailsWithAClearMessage) {
  PLEXIDUNE_REQUIRE_CORPUS();
  const fs::path corpus = plexidune::testing::corpusFolder();
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(corpus))
    if (e.path().extension() == ".ppt") files.push_back(copy(e.path()));
  ASSERT_GT(files.size(), 50u);
  int converted = 0;
  for (const auto& f : files) {
    const Outcome o = run(kConverter + " " + quote(f));
    SCOPED_TRACE(f.filename().string());
    ASSERT_LT(o.status, 2) << o.err;  // never a crash
    if (o.status == 0) {
      ++converted;
      EXPECT_TRUE(fs::exists(f.string() + ".Plexidune.doc"));
    } else {
      EXPECT_NE(o.err.find(f.filename().string()), std::string::npos) << o.err;
    }
  }
  EXPECT_GT(converted, 80);
}

// The whole conversation of the two-slide fixture, leaving out the intermediate links that
// every path fetches afresh: the launch, then for each slide the move, the slide pass with
// both tests per shape (table first), the notes pass with the text test only (the notes
// page's slide image has no text frame: its test, select and read fail), the end test after
// the increment; then the view back to the slide, and the save with its named argument.
TEST_F(ConverterTest, TheTraceOfATwoSlideRunFollowsTheRunsSteps) {
  const fs::path ppt = copy(kFixture, "t.ppt");
  const Outcome o = run("cd " + quote(dir_) + " && " + kConverter + " --trace t.ppt");
  ASSERT_EQ(o.status, 0) << o.err;
  const std::regex link(
      "get .* -> <(DocumentWindow|View|Selection|SlideRange|Shapes|ShapeRange|TextFrame|"
      "TextRange|Documents|Presentations|Presentation|Slides|Document)>");
  std::vector<std::string> conversation;
  for (const auto& l : lines(o.err))
    if (!std::regex_match(l, link)) conversation.push_back(l);

  const std::string shapes = "PowerPointApp.ActiveWindow.Selection.SlideRange.Shapes._NewEnum";
  const std::string range = "PowerPointApp.ActiveWindow.Selection.ShapeRange";
  const auto pass = [&](std::vector<std::string> body) {
    std::vector<std::string> out = {"get " + shapes + " -> <IEnumVARIANT>"};
    for (auto& l : body) out.push_back(std::move(l));
    out.push_back("next " + shapes + " -> end");
    return out;
  };
  const auto shape = [&](int i) {
    return std::vector<std::string>{
        "next " + shapes + " -> <Shape>",
        "call " + shapes + "[" + std::to_string(i) + "].Select() -> Empty"};
  };
  const auto text = [&](const std::string& shown, const std::string& typed) {
    return std::vector<std::string>{
        "get " + range + ".TextFrame.HasText -> -1",
        "call " + range + ".TextFrame.TextRange.Select() -> Empty",
        "get " + range + ".TextFrame.TextRange.words.[default] -> \"" + shown + "\"",
        "call WordApp.Selection.TypeText(\"" + typed + "\") -> Empty"};
  };
  const std::string noFrame =
      "get " + range + ".TextFrame !! error -2147024809: The specified value is out of range.";
  const std::string noTable = "get " + range + ".HasTable -> 0";
  const auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };

  const std::vector<std::string> expected = join({
      {"create Scripting.FileSystemObject -> <FileSystemObject>",
       "call FileSystemObject.GetExtensionName(ByRef \"t.ppt\") -> \"ppt\"",
       "create Word.Application -> <Application>", "put WordApp.Visible = True",
       "call WordApp.Documents.Add() -> <Document>",
       "create Powerpoint.Application -> <Application>", "put PowerPointApp.Visible = True",
       "call PowerPointApp.Presentations.Open(ByRef \"" + ppt.string() + "\") -> <Presentation>",
       "call PowerPointApp.ActiveWindow.View.GotoSlide(ByRef 1) -> Empty",
       "put PowerPointApp.ActiveWindow.ViewType = 1"},
      pass(join({shape(1),
                 {noTable},
                 text("First slide", "First slide\\r\\n"),
                 shape(2),
                 {noTable},
                 text("Hello world\\rSecond line", "Hello world\\rSecond line\\r\\n")})),
      {"put PowerPointApp.ActiveWindow.ViewType = 3"},
      pass(join({shape(1),
                 {noFrame, noFrame, noFrame},
                 shape(2),
                 text("Notes of slide one", "Notes of slide one\\r\\n")})),
      {"get PowerPointApp.ActivePresentation.Slides.Count -> 2",
       "call PowerPointApp.ActiveWindow.View.GotoSlide(ByRef 2) -> Empty",
       "put PowerPointApp.ActiveWindow.ViewType = 1"},
      pass(join({shape(1), {noTable}, text("Second slide", "Second slide\\r\\n")})),
      {"put PowerPointApp.ActiveWindow.ViewType = 3"},
      // a notes page without text: its body has a frame, and the frame no text
      pass(join({shape(1),
                 {noFrame, noFrame, noFrame},
                 shape(2),
                 {"get " + range + ".TextFrame.HasText -> 0"}})),
      {"get PowerPointApp.ActivePresentation.Slides.Count -> 2",
       "put PowerPointApp.ActiveWindow.ViewType = 1",
       "call WordApp.ActiveDocument.SaveAs(FileName:=ByRef \"" + ppt.string() +
           ".Plexidune.doc\") -> Empty"},
  });
  EXPECT_EQ(conversation, expected);
  EXPECT_EQ(o.out, "OK,All Done.\n");
}

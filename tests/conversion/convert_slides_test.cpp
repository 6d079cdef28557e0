// The run's steps, document content and failure rules, against scripted applications.
#include "conversion/convert_slides.h"

#include <gtest/gtest.h>

#include <regex>

#include "conversion/launch.h"
#include "platform/automation/text.h"
#include "platform/automation/tracing.h"
#include "scripted_applications.h"
#include "shared/module1.h"

using namespace plexidune;
using namespace scripted;

namespace {

class RecordingHost : public conversion::RunHost {
 public:
  std::vector<std::int16_t> checkValues{0};  // successive reads of Check1; the last repeats
  float width = 4050;
  std::vector<std::u16string> messages;
  int checkReads = 0;
  bool ended = false;

  std::int16_t Check1Value() override {
    EXPECT_FALSE(ended);
    auto i = std::min<std::size_t>(checkReads++, checkValues.size() - 1);
    return checkValues[i];
  }
  float Label1Width() override { return width; }
  void SetLabel1Width(float twips) override { width = twips; }
  void MsgBox(const std::u16string& text) override { messages.push_back(text); }
  void End() override { ended = true; }
};

struct ScriptedRun {
  PowerPointState pp;
  WordState word;
  RecordingHost host;
  std::vector<std::string> trace;
  bool withWord = true;
  std::u16string opened = u"/talks/intro.ppt";  // what the launch's Open opened

  void go() {
    PresentationPath = u"/talks/intro.ppt";
    conversion::OpenedPresentationPath = opened;
    auto sink = [this](const std::string& l) { trace.push_back(l); };
    PowerPointApp = automation::traced(makePowerPoint(pp), u"PowerPointApp", sink);
    WordApp = withWord ? automation::traced(makeWord(word), u"WordApp", sink) : nullptr;
    CurrentShape.reset();
    conversion::ConvertSlides(host);
  }
  bool traced(const std::string& line) const {
    return std::find(trace.begin(), trace.end(), line) != trace.end();
  }
};

const std::vector<SlideSpec> kTwoSlides = {
    {{{u"Title one"}, {u"", false}, {u"Body\rtwo"}}, {{u"", false}, {u"Notes one"}}},
    {{{u"Title two"}, {u"", true, true}}, {{u"", false}, {u""}}},
};

}  // namespace

TEST(ConvertSlides, DocumentContentWithoutMarkers) {
  ScriptedRun r;
  r.pp.slides = kTwoSlides;
  r.go();
  EXPECT_EQ(r.word.typed,
            (std::vector<std::u16string>{u"Title one\r\n", u"Body\rtwo\r\n", u"Notes one\r\n",
                                         u"Title two\r\n", u"[paste]", u"\r\n"}));
  EXPECT_EQ(r.word.savedAs, u"/talks/intro.ppt.Plexidune.doc");
  EXPECT_EQ(OutputPath, u"/talks/intro.ppt.Plexidune.doc");
  EXPECT_EQ(r.host.messages, (std::vector<std::u16string>{u"OK,All Done."}));
  EXPECT_EQ(r.host.width, 4500);
  EXPECT_TRUE(r.host.ended);
  EXPECT_FALSE(PowerPointApp);
  EXPECT_FALSE(WordApp);
  EXPECT_TRUE(
      r.traced("call WordApp.ActiveDocument.SaveAs(FileName:=ByRef "
               "\"/talks/intro.ppt.Plexidune.doc\") -> Empty"));
}

TEST(ConvertSlides, DocumentContentWithMarkersReadsTheCheckBoxForEachMarker) {
  ScriptedRun r;
  r.pp.slides = kTwoSlides;
  r.host.checkValues = {1, 1, 1, 0, 1, 1};  // the user unchecks it during slide 2's markers
  r.go();
  EXPECT_EQ(r.word.typed,
            (std::vector<std::u16string>{
                u"\r\n\r\nPage No.1\r\n\r\n\r\n", u"WordsFromSlide\r\n\r\n\r\n", u"Title one\r\n",
                u"Body\rtwo\r\n", u"\r\n\r\nWordsFromNotePage\r\n\r\n", u"Notes one\r\n",
                u"WordsFromSlide\r\n\r\n\r\n", u"Title two\r\n", u"[paste]", u"\r\n",
                u"\r\n\r\nWordsFromNotePage\r\n\r\n"}));
  EXPECT_EQ(r.host.checkReads, 6);
}

TEST(ConvertSlides, TheConversationOfOneShape) {
  ScriptedRun r;
  r.pp.slides = {{{{u"Only"}}, {}}};
  r.go();
  const std::vector<std::string> expected = {
      "call PowerPointApp.ActiveWindow.View.GotoSlide(ByRef 1) -> Empty",
      "put PowerPointApp.ActiveWindow.ViewType = 1",
      "get PowerPointApp.ActiveWindow.Selection.SlideRange.Shapes._NewEnum -> <IEnumVARIANT>",
      "next PowerPointApp.ActiveWindow.Selection.SlideRange.Shapes._NewEnum -> <Shape>",
      "call PowerPointApp.ActiveWindow.Selection.SlideRange.Shapes._NewEnum[1].Select() -> Empty",
      "get PowerPointApp.ActiveWindow.Selection.ShapeRange.HasTable -> 0",
      "get PowerPointApp.ActiveWindow.Selection.ShapeRange.TextFrame.HasText -> -1",
      "call PowerPointApp.ActiveWindow.Selection.ShapeRange.TextFrame.TextRange.Select() -> Empty",
      "get PowerPointApp.ActiveWindow.Selection.ShapeRange.TextFrame.TextRange.words -> "
      "<TextRange>",
      "get PowerPointApp.ActiveWindow.Selection.ShapeRange.TextFrame.TextRange.words.[default] -> "
      "\"Only\"",
      "call WordApp.Selection.TypeText(\"Only\\r\\n\") -> Empty",
      "next PowerPointApp.ActiveWindow.Selection.SlideRange.Shapes._NewEnum -> end",
      "put PowerPointApp.ActiveWindow.ViewType = 3",
  };
  // Leave out the intermediate links, fetched afresh for every path (counted below).
  const std::regex link(
      "get .* -> <(DocumentWindow|View|Selection|SlideRange|Shapes|ShapeRange|TextFrame|"
      "TextRange)>");
  std::vector<std::string> calls;
  for (const auto& l : r.trace)
    if (!std::regex_match(l, link) || l.find(".words ") != std::string::npos) calls.push_back(l);
  ASSERT_GE(calls.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + expected.size()), expected);
  EXPECT_EQ(std::count(r.trace.begin(), r.trace.end(),
                       "get PowerPointApp.ActiveWindow -> <DocumentWindow>"),
            10);
}

TEST(ConvertSlides, APresentationWithoutSlidesStillMakesOneSlideStep) {
  ScriptedRun r;
  r.host.checkValues = {1};
  r.go();
  EXPECT_EQ(r.word.typed, (std::vector<std::u16string>{
                              u"\r\n\r\nPage No.1\r\n\r\n\r\n", u"WordsFromSlide\r\n\r\n\r\n",
                              // the slide pass's failing table test
                              u"\r\n", u"\r\n\r\nWordsFromNotePage\r\n\r\n"}));
  EXPECT_TRUE(r.traced("get PowerPointApp.ActivePresentation.Slides.Count -> 0"));
  EXPECT_EQ(r.host.messages, (std::vector<std::u16string>{u"OK,All Done."}));
}

TEST(ConvertSlides, APassWhoseCollectionCannotBeFetchedRunsItsBodyOnce) {
  ScriptedRun r;
  r.pp.slides = kTwoSlides;
  r.pp.failures.members = {u"SlideRange.Shapes"};
  r.go();
  // CurrentShape is empty, so its Select fails and the tests look at an empty selection:
  // the failing table test attempts the copy (which fails, so nothing is pasted) and types
  // its line break; the failing text test attempts the select and the read, which fail.
  EXPECT_EQ(r.word.typed, (std::vector<std::u16string>{u"\r\n", u"\r\n"}));
  EXPECT_TRUE(
      r.traced("call PowerPointApp.ActiveWindow.Selection.Copy() !! error -2147188160: "
               "Nothing selected."));
  EXPECT_TRUE(
      r.traced("get PowerPointApp.ActiveWindow.Selection.ShapeRange !! error -2147188160: "
               "Nothing selected."));
}

TEST(ConvertSlides, AFailingAdvanceEndsThePass) {
  ScriptedRun r;
  r.pp.slides = {{{{u"A"}, {u"B"}}, {{u"N"}}}};
  r.pp.failures.failingAdvance = 2;  // the slide pass gets A, then fails
  r.go();
  EXPECT_EQ(r.word.typed, (std::vector<std::u16string>{u"A\r\n", u"N\r\n"}));
}

TEST(ConvertSlides, AFailingEndTestEndsTheWalk) {
  ScriptedRun r;
  r.pp.slides = kTwoSlides;
  r.pp.failures.members = {u"Slides.Count"};
  r.go();
  EXPECT_EQ(r.word.typed,
            (std::vector<std::u16string>{u"Title one\r\n", u"Body\rtwo\r\n", u"Notes one\r\n"}));
  EXPECT_EQ(r.word.savedAs, u"/talks/intro.ppt.Plexidune.doc");
}

TEST(ConvertSlides, AFailedCopyIsNotPastedButItsLineBreakStays) {
  ScriptedRun r;
  r.pp.slides = {{{{u"", true, true}}, {}}};
  r.pp.failures.members = {u"Selection.Copy"};
  r.go();
  EXPECT_EQ(r.word.typed, (std::vector<std::u16string>{u"\r\n"}));
}

TEST(ConvertSlides, AFailingTableTestCountsAsTrue) {
  ScriptedRun r;
  r.pp.slides = {{{{u"Text"}}, {}}};
  r.pp.failures.members = {u"ShapeRange.HasTable"};
  r.go();
  EXPECT_EQ(r.word.typed, (std::vector<std::u16string>{u"[paste]", u"\r\n", u"Text\r\n"}));
}

TEST(ConvertSlides, AFailedReadTypesNothingForTheShape) {
  ScriptedRun r;
  r.pp.slides = {{{{u"Text"}, {u"", false}}, {}}};
  r.pp.failures.members = {u"TextRange.Text"};
  r.go();
  EXPECT_TRUE(r.word.typed.empty());
}

TEST(ConvertSlides, WithoutAWordProcessorTheWalkRunsAndTheMessageSaysNothingWasSaved) {
  ScriptedRun r;
  r.pp.slides = kTwoSlides;
  r.withWord = false;
  conversion::WordStartFailure.reset();  // no launch: nothing says why
  r.go();
  EXPECT_TRUE(r.traced("call PowerPointApp.ActiveWindow.View.GotoSlide(ByRef 2) -> Empty"));
  EXPECT_EQ(r.host.width, 4500);
  EXPECT_EQ(r.host.messages, (std::vector<std::u16string>{
                                 u"The document was not saved: the word processor could not be "
                                 u"started."}));
  EXPECT_TRUE(r.host.ended);
}

TEST(ConvertSlides, AFailedSaveOrOpenIsNeverReportedAsDone) {
  ScriptedRun r;
  r.pp.slides = kTwoSlides;
  r.word.failSave = true;
  conversion::OpenFailure =
      u"PowerPoint could not open \"/talks/intro.ppt\": the file is "
      u"password-protected.";
  r.go();
  conversion::OpenFailure.reset();
  EXPECT_EQ(r.host.messages,
            (std::vector<std::u16string>{
                u"The presentation could not be read: PowerPoint could not open "
                u"\"/talks/intro.ppt\": the file is password-protected.\r\nThe document was not "
                u"saved: Word cannot save \"x\": the disk is full."}));
}

TEST(ConvertSlides, APresentationClosedDuringTheRunEndsTheWalkAfterThatSlideStep) {
  ScriptedRun r;
  r.pp.slides = kTwoSlides;
  r.pp.slides.push_back(kTwoSlides[0]);
  r.pp.closedAfterSlide = 2;
  r.host.checkValues = {1};
  r.go();
  // Slide 2's markers are typed, its passes cannot fetch their shapes, the end test fails:
  // there is no slide 3.
  EXPECT_EQ(r.word.typed,
            (std::vector<std::u16string>{
                u"\r\n\r\nPage No.1\r\n\r\n\r\n", u"WordsFromSlide\r\n\r\n\r\n", u"Title one\r\n",
                u"Body\rtwo\r\n", u"\r\n\r\nWordsFromNotePage\r\n\r\n", u"Notes one\r\n",
                u"\r\n\r\nPage No.2\r\n\r\n\r\n", u"WordsFromSlide\r\n\r\n\r\n",
                u"\r\n",  // the slide pass's body, run once: its failing table test
                u"\r\n\r\nWordsFromNotePage\r\n\r\n"}));
  EXPECT_EQ(r.word.savedAs, u"/talks/intro.ppt.Plexidune.doc");
  EXPECT_EQ(r.host.messages, (std::vector<std::u16string>{u"OK,All Done."}));
}

// The document is named after the presentation the launch opened, and there is no save at
// all when none was: the walk still runs, the bar fills, the message says what happened.
TEST(ConvertSlides, TheSaveFollowsWhatTheLaunchOpened) {
  const struct {
    const char* what;
    std::u16string opened;
    std::optional<std::u16string> openFailure;
    std::u16string savedAs;
    std::u16string message;
  } cases[] = {
      {"opened", u"/talks/intro.ppt", {}, u"/talks/intro.ppt.Plexidune.doc", u"OK,All Done."},
      {"never opened", u"",
       u"PowerPoint could not open \"/talks/intro.ppt\": the file does not exist.", u"",
       u"The presentation could not be read: PowerPoint could not open \"/talks/intro.ppt\": the "
       u"file does not exist.\r\nNo document was written."},
      {"a later Open failed", u"/talks/first.ppt",
       u"PowerPoint could not open \"/talks/intro.ppt\": the file does not exist.",
       u"/talks/first.ppt.Plexidune.doc",
       u"The presentation could not be read: PowerPoint could not open \"/talks/intro.ppt\": the "
       u"file does not exist.\r\nThe document holds the presentation opened before, "
       u"\"/talks/first.ppt\", and was saved as \"/talks/first.ppt.Plexidune.doc\"."},
      {"no launch", u"", {}, u"", u"No presentation was open, so no document was written."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedRun r;
    r.pp.slides = kTwoSlides;
    r.opened = c.opened;
    conversion::OpenFailure = c.openFailure;
    r.go();
    EXPECT_EQ(r.word.savedAs, c.savedAs);
    EXPECT_EQ(r.host.messages, std::vector<std::u16string>{c.message});
    EXPECT_EQ(r.word.typed.size(), 6u) << "the walk runs either way";
    EXPECT_EQ(r.host.width, 4500);
    EXPECT_TRUE(r.host.ended);
    EXPECT_FALSE(conversion::OpenFailure) << "the run leaves nothing for a next one";
    EXPECT_EQ(conversion::OpenedPresentationPath, u"");
  }
}

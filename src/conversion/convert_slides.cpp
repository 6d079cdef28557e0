// The conversion run, step by step. Every step is attempted once; a failing step is
// skipped and the run goes on with the next one; a condition that fails to evaluate counts
// as true. Every member path is walked afresh from PowerPointApp or WordApp at each use.
#include "conversion/convert_slides.h"

#include <cstdint>
#include <limits>

#include "conversion/launch.h"
#include "platform/automation/enumerator.h"
#include "platform/automation/member_path.h"
#include "platform/automation/steps.h"
#include "shared/module1.h"

namespace plexidune::conversion {

using namespace automation;

namespace {

constexpr std::u16string_view kLineBreak = u"\r\n";

// "Type": one typing call at the word processor's insertion point.
void Type(const std::u16string& text) {
  attempt([&] { return tryCall(WordApp, u"Selection.TypeText", {byValue(text)}); });
}

bool Checked(RunHost& host) {
  return conditionHolds([&] { return host.Check1Value() == 1; });
}

bool SelectionHasTable() {
  return conditionHolds(
      [] { return tryGet(PowerPointApp, u"ActiveWindow.Selection.ShapeRange.HasTable"); });
}

bool SelectionHasText() {
  return conditionHolds(
      [] { return tryGet(PowerPointApp, u"ActiveWindow.Selection.ShapeRange.TextFrame.HasText"); });
}

// The body of a pass, for the shape in CurrentShape. The tests and reads look at the
// window's selection, which the first step makes that shape.
void VisitShape(bool lookForTables) {
  attempt([] { return tryCall(CurrentShape, u"Select"); });
  if (lookForTables && SelectionHasTable()) {
    auto copied = attempt([] { return tryCall(PowerPointApp, u"ActiveWindow.Selection.Copy"); });
    // A paste after a failed copy would insert whatever the clipboard held before.
    if (!copied) attempt([] { return tryCall(WordApp, u"Selection.Paste"); });
    Type(std::u16string(kLineBreak));
  }
  if (SelectionHasText()) {
    attempt([] {
      return tryCall(PowerPointApp,
                     u"ActiveWindow.Selection.ShapeRange.TextFrame.TextRange.Select");
    });
    attempt([] {
      CallResult words =
          tryGet(PowerPointApp, u"ActiveWindow.Selection.ShapeRange.TextFrame.TextRange.words");
      if (words.failed()) return words;
      std::u16string text = words.value().toString() + std::u16string(kLineBreak);
      return tryCall(WordApp, u"Selection.TypeText", {byValue(text)});
    });
  }
}

// One pass over the shapes the window shows. When the collection cannot be fetched or its
// enumeration started, the body still runs once, with whatever CurrentShape holds; a failing
// advance ends the pass.
void Pass(bool lookForTables) {
  std::shared_ptr<Enumerator> shapes;
  auto started = attempt([&] {
    shapes = enumerate(get(PowerPointApp, u"ActiveWindow.Selection.SlideRange.Shapes").toObject());
  });
  if (started) {
    VisitShape(lookForTables);
    return;
  }
  for (;;) {
    std::optional<Variant> item;
    if (attempt([&] {
          item = shapes->next();
          if (item) CurrentShape = item->toObject();
        }))
      return;
    if (!item) return;
    VisitShape(lookForTables);
  }
}

std::u16string ClosingMessage(const std::optional<AutomationError>& saveFailure,
                              bool hadWordProcessor) {
  std::u16string message;
  if (OpenFailure) message = u"The presentation could not be read: " + *OpenFailure;
  if (saveFailure) {
    if (!message.empty()) message += u"\r\n";
    message += u"The document was not saved: ";
    message +=
        hadWordProcessor ? saveFailure->description() : u"the word processor could not be started.";
  }
  return message.empty() ? std::u16string(kAllDone) : message;
}

}  // namespace

void ConvertSlides(RunHost& host) {
  SlideIndex = 1;
  for (;;) {
    attempt([] { call(PowerPointApp, u"ActiveWindow.View.GotoSlide", {byRef(SlideIndex)}); });
    if (Checked(host)) Type(u"\r\n\r\nPage No." + Variant(SlideIndex).toString() + u"\r\n\r\n\r\n");
    if (Checked(host)) Type(u"WordsFromSlide\r\n\r\n\r\n");
    attempt([] { put(PowerPointApp, u"ActiveWindow.ViewType", std::int32_t{1}); });
    Pass(/*lookForTables=*/true);
    if (Checked(host)) Type(u"\r\n\r\nWordsFromNotePage\r\n\r\n");
    attempt([] { put(PowerPointApp, u"ActiveWindow.ViewType", std::int32_t{3}); });
    Pass(/*lookForTables=*/false);
    attempt([] {
      if (SlideIndex == std::numeric_limits<std::int32_t>::max())
        throw AutomationError(ErrorNumber::Overflow);
      SlideIndex = SlideIndex + 1;
    });
    // A failing end test counts as true and ends the walk.
    if (conditionHolds([] {
          return SlideIndex > get(PowerPointApp, u"ActivePresentation.Slides.Count").toInt32();
        }))
      break;
  }
  attempt([] { put(PowerPointApp, u"ActiveWindow.ViewType", std::int32_t{1}); });
  OutputPath = PresentationPath + u".Plexidune.doc";
  const bool hadWordProcessor = static_cast<bool>(WordApp);
  auto saveFailure = attempt(
      [] { call(WordApp, u"ActiveDocument.SaveAs", {byRef(OutputPath).named(u"FileName")}); });
  PowerPointApp.reset();
  WordApp.reset();
  host.SetLabel1Width(host.Label1Width() + 450);
  host.MsgBox(ClosingMessage(saveFailure, hadWordProcessor));
  host.End();
}

}  // namespace plexidune::conversion

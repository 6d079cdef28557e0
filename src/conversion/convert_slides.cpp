// The conversion run, step by step. Every step is attempted once; a failing step is
// skipped and the run goes on with the next one; a condition that fails to evaluate counts
// as true. Every member path is walked afresh from PowerPointApp or WordApp at each use.
#include "conversion/convert_slides.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "conversion/launch.h"
#include "platform/automation/enumerator.h"
#include "platform/automation/member_path.h"
#include "platform/automation/steps.h"
#include "platform/scripting/new_file_permissions.h"
#include "shared/module1.h"

namespace plexidune::conversion {

using namespace automation;
using namespace std::literals;

namespace {

constexpr std::u16string_view kLineBreak = u"\r\n";

// The argument list of a typing call. The text is handed over, not copied: an argument
// list made from braces copies each argument once more.
Arguments TextArgument(std::u16string text) {
  Arguments args;
  args.push_back(byValue(std::move(text)));
  return args;
}

// "Type": one typing call at the word processor's insertion point.
void Type(std::u16string text) {
  attempt([&] { return tryCall(WordApp, u"Selection.TypeText"sv, TextArgument(std::move(text))); });
}

bool Checked(RunHost& host) {
  return conditionHolds([&] { return host.Check1Value() == 1; });
}

bool SelectionHasTable() {
  return conditionHolds(
      [] { return tryGet(PowerPointApp, u"ActiveWindow.Selection.ShapeRange.HasTable"sv); });
}

bool SelectionHasText() {
  return conditionHolds([] {
    return tryGet(PowerPointApp, u"ActiveWindow.Selection.ShapeRange.TextFrame.HasText"sv);
  });
}

// The body of a pass, for the shape in CurrentShape. The tests and reads look at the
// window's selection, which the first step makes that shape.
void VisitShape(bool lookForTables) {
  attempt([] { return tryCall(CurrentShape, u"Select"sv); });
  if (lookForTables && SelectionHasTable()) {
    auto copyFailure =
        attempt([] { return tryCall(PowerPointApp, u"ActiveWindow.Selection.Copy"sv); });
    // A paste after a failed copy would insert whatever the clipboard held before.
    if (!copyFailure) attempt([] { return tryCall(WordApp, u"Selection.Paste"sv); });
    Type(std::u16string(kLineBreak));
  }
  if (SelectionHasText()) {
    attempt([] {
      return tryCall(PowerPointApp,
                     u"ActiveWindow.Selection.ShapeRange.TextFrame.TextRange.Select"sv);
    });
    attempt([] {
      CallResult words =
          tryGet(PowerPointApp, u"ActiveWindow.Selection.ShapeRange.TextFrame.TextRange.words"sv);
      if (words.failed()) return words;
      std::u16string text = words.value().toString();
      text += kLineBreak;
      return tryCall(WordApp, u"Selection.TypeText"sv, TextArgument(std::move(text)));
    });
  }
}

// One pass over the shapes the window shows. When the collection cannot be fetched or its
// enumeration started, the body still runs once, with whatever CurrentShape holds; a failing
// advance ends the pass.
void Pass(bool lookForTables) {
  std::shared_ptr<Enumerator> shapes;
  auto enumerationFailure = attempt([&] {
    CallResult collection = tryGet(PowerPointApp, u"ActiveWindow.Selection.SlideRange.Shapes"sv);
    if (collection.failed()) return collection;
    shapes = enumerate(std::move(collection).value().toObject());
    return CallResult();
  });
  if (enumerationFailure) {
    VisitShape(lookForTables);
    return;
  }
  for (;;) {
    std::optional<Variant> item;
    auto advanceFailure = attempt([&] {
      item = shapes->next();
      if (item) CurrentShape = std::move(*item).toObject();
    });
    if (advanceFailure || !item) return;
    VisitShape(lookForTables);
  }
}

std::u16string Quoted(const std::u16string& path) { return u"\"" + path + u"\""; }

// "OK,All Done." only when the presentation asked for was read and its document saved;
// otherwise what went wrong, and where the document is, if there is one.
std::u16string ClosingMessage(const std::u16string& walked,
                              const std::optional<AutomationError>& saveFailure,
                              bool hadWordProcessor) {
  std::vector<std::u16string> lines;
  if (OpenFailure) lines.push_back(u"The presentation could not be read: " + *OpenFailure);
  if (walked.empty()) {
    lines.push_back(OpenFailure ? u"No document was written."
                                : u"No presentation was open, so no document was written.");
  } else if (saveFailure) {
    std::u16string why = u"the word processor could not be started";
    if (WordStartFailure) why += u" (" + *WordStartFailure + u")";
    lines.push_back(u"The document was not saved: " +
                    (hadWordProcessor ? saveFailure->description() : why + u"."));
  } else if (OpenFailure) {
    // A later Start whose Open failed: the run walked the presentation opened before.
    lines.push_back(u"The document holds the presentation opened before, " + Quoted(walked) +
                    u", and was saved as " + Quoted(OutputPath) + u".");
  }
  if (lines.empty()) return std::u16string(kAllDone);
  std::u16string message;
  for (const auto& line : lines) message += (message.empty() ? u"" : u"\r\n") + line;
  return message;
}

}  // namespace

void ConvertSlides(RunHost& host) {
  SlideIndex = 1;
  for (;;) {
    attempt([] {
      return tryCall(PowerPointApp, u"ActiveWindow.View.GotoSlide"sv, {byRef(SlideIndex)});
    });
    if (Checked(host)) Type(u"\r\n\r\nPage No." + Variant(SlideIndex).toString() + u"\r\n\r\n\r\n");
    if (Checked(host)) Type(u"WordsFromSlide\r\n\r\n\r\n");
    attempt([] { return tryPut(PowerPointApp, u"ActiveWindow.ViewType"sv, std::int32_t{1}); });
    Pass(/*lookForTables=*/true);
    if (Checked(host)) Type(u"\r\n\r\nWordsFromNotePage\r\n\r\n");
    attempt([] { return tryPut(PowerPointApp, u"ActiveWindow.ViewType"sv, std::int32_t{3}); });
    Pass(/*lookForTables=*/false);
    attempt([] {
      if (SlideIndex == std::numeric_limits<std::int32_t>::max())
        throw AutomationError(ErrorNumber::Overflow);
      SlideIndex = SlideIndex + 1;
    });
    // A failing end test counts as true and ends the walk.
    if (conditionHolds([] {
          CallResult count = tryGet(PowerPointApp, u"ActivePresentation.Slides.Count"sv);
          return count.failed() || SlideIndex > count.value().toInt32();
        }))
      break;
  }
  attempt([] { return tryPut(PowerPointApp, u"ActiveWindow.ViewType"sv, std::int32_t{1}); });
  SaveAndEnd(host);
}

void SaveAndEnd(RunHost& host) {
  // The document is named after the presentation the run walked, which is not always the
  // one in PresentationPath (a drop during the wait changes that); and when no presentation
  // was ever opened there is nothing to save, and an earlier document of that name stays.
  const std::u16string walked = std::exchange(OpenedPresentationPath, {});
  const bool hadWordProcessor = static_cast<bool>(WordApp);
  std::optional<AutomationError> saveFailure;
  if (!walked.empty()) {
    OutputPath = walked + u".Plexidune.doc";
    // A new document is no more open to others than the presentation it comes from.
    scripting::NewFilesNoMoreOpenThan permissions(walked);
    saveFailure = attempt([] {
      return tryCall(WordApp, u"ActiveDocument.SaveAs"sv, {byRef(OutputPath).named(u"FileName")});
    });
  }
  PowerPointApp.reset();
  WordApp.reset();
  host.SetLabel1Width(host.Label1Width() + 450);
  host.MsgBox(ClosingMessage(walked, saveFailure, hadWordProcessor));
  OpenFailure.reset();
  host.End();
}

}  // namespace plexidune::conversion

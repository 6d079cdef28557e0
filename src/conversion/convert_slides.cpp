// The conversion run, step by step. Every step is attempted once; a failing step is
// skipped and the run goes on with the next one; a condition that fails to evaluate counts
// as true. Every member path is walked afresh from PowerPointApp or WordApp (the run's two
// applications) at each use.
#include "conversion/convert_slides.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "conversion/all_text.h"
#include "conversion/document_name.h"
#include "platform/automation/enumerator.h"
#include "platform/automation/member_path.h"
#include "platform/automation/steps.h"
#include "platform/scripting/new_file_permissions.h"
#include "platform/translation/translated.h"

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

// The walk over one run, its variables under the names the run's steps give them.
class SlideWalk {
 public:
  SlideWalk(Run& run, RunHost& host)
      : WordApp(run.wordApp),
        PowerPointApp(run.powerPointApp),
        SlideIndex(run.slideIndex),
        CurrentShape(run.currentShape),
        slideCount_(run.slideCount),
        host_(host) {}

  void Walk();

 private:
  // "Type": one typing call at the word processor's insertion point.
  void Type(std::u16string text) {
    attempt(
        [&] { return tryCall(WordApp, u"Selection.TypeText"sv, TextArgument(std::move(text))); });
  }

  bool Checked() {
    return conditionHolds([&] { return host_.markersWanted(); });
  }

  bool SelectionHasTable() {
    return conditionHolds(
        [&] { return tryGet(PowerPointApp, u"ActiveWindow.Selection.ShapeRange.HasTable"sv); });
  }

  bool SelectionHasText() {
    return conditionHolds([&] {
      return tryGet(PowerPointApp, u"ActiveWindow.Selection.ShapeRange.TextFrame.HasText"sv);
    });
  }

  void VisitShape(bool lookForTables);
  void Pass(bool lookForTables);

  automation::ObjectRef& WordApp;
  automation::ObjectRef& PowerPointApp;
  std::int32_t& SlideIndex;
  automation::ObjectRef& CurrentShape;
  std::int32_t& slideCount_;
  RunHost& host_;
};

// The body of a pass, for the shape in CurrentShape. The tests and reads look at the
// window's selection, which the first step makes that shape.
void SlideWalk::VisitShape(bool lookForTables) {
  attempt([&] { return tryCall(CurrentShape, u"Select"sv); });
  if (lookForTables && SelectionHasTable()) {
    auto copyFailure =
        attempt([&] { return tryCall(PowerPointApp, u"ActiveWindow.Selection.Copy"sv); });
    // A paste after a failed copy would insert whatever the clipboard held before.
    if (!copyFailure) attempt([&] { return tryCall(WordApp, u"Selection.Paste"sv); });
    Type(std::u16string(kLineBreak));
  }
  if (SelectionHasText()) {
    attempt([&] {
      return tryCall(PowerPointApp,
                     u"ActiveWindow.Selection.ShapeRange.TextFrame.TextRange.Select"sv);
    });
    attempt([&] {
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
void SlideWalk::Pass(bool lookForTables) {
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

void SlideWalk::Walk() {
  SlideIndex = 1;
  for (;;) {
    attempt([&] {
      return tryCall(PowerPointApp, u"ActiveWindow.View.GotoSlide"sv, {byRef(SlideIndex)});
    });
    if (Checked()) Type(u"\r\n\r\nPage No." + Variant(SlideIndex).toString() + u"\r\n\r\n\r\n");
    if (Checked()) Type(u"WordsFromSlide\r\n\r\n\r\n");
    attempt([&] { return tryPut(PowerPointApp, u"ActiveWindow.ViewType"sv, std::int32_t{1}); });
    Pass(/*lookForTables=*/true);
    if (Checked()) Type(u"\r\n\r\nWordsFromNotePage\r\n\r\n");
    attempt([&] { return tryPut(PowerPointApp, u"ActiveWindow.ViewType"sv, std::int32_t{3}); });
    Pass(/*lookForTables=*/false);
    attempt([&] {
      if (SlideIndex == std::numeric_limits<std::int32_t>::max())
        throw AutomationError(ErrorNumber::Overflow);
      SlideIndex = SlideIndex + 1;
    });
    // A failing end test counts as true and ends the walk.
    if (conditionHolds([&] {
          CallResult count = tryGet(PowerPointApp, u"ActivePresentation.Slides.Count"sv);
          if (!count.failed()) slideCount_ = count.value().toInt32();
          return count.failed() || SlideIndex > count.value().toInt32();
        }))
      break;
  }
  attempt([&] { return tryPut(PowerPointApp, u"ActiveWindow.ViewType"sv, std::int32_t{1}); });
}

std::u16string Quoted(const std::u16string& path) { return u"\"" + path + u"\""; }

// "OK,All Done." only when the presentation asked for was read and its document saved;
// otherwise what went wrong, and where the document is, if there is one. "OK,All Done." is
// the same in every language: people and scripts know the run's success by these words.
std::u16string ClosingMessage(const RunOutcome& outcome) {
  using translation::filled;
  using translation::tr;
  std::vector<std::u16string> lines;
  if (outcome.openFailure)
    lines.push_back(filled(tr(u"The presentation could not be read: %s"), {*outcome.openFailure}));
  switch (outcome.status) {
    case RunStatus::Converted:
      return std::u16string(kAllDone);
    case RunStatus::NotRead:
      lines.push_back(tr(u"No document was written."));
      break;
    case RunStatus::NothingOpen:
      lines.push_back(tr(u"No presentation was open, so no document was written."));
      break;
    case RunStatus::NotSaved:
      lines.push_back(
          filled(tr(u"The document was not saved: %s"), {outcome.saveFailure.value_or(u"")}));
      break;
    case RunStatus::EarlierPresentation:
      // A later Start whose Open failed: the run walked the presentation opened before.
      lines.push_back(
          filled(tr(u"The document holds the presentation opened before, %s, and was saved as %s."),
                 {Quoted(outcome.walked), Quoted(outcome.document)}));
      break;
  }
  std::u16string message;
  for (const auto& line : lines) message += (message.empty() ? u"" : u"\r\n") + line;
  return message;
}

}  // namespace

RunOutcome ConvertSlides(Run& run, RunHost& host) {
  SlideWalk(run, host).Walk();
  return SaveAndEnd(run, host);
}

RunOutcome SaveAndEnd(Run& run, RunHost& host) {
  ObjectRef& WordApp = run.wordApp;
  ObjectRef& PowerPointApp = run.powerPointApp;
  std::u16string& OutputPath = run.outputPath;
  RunOutcome outcome;
  outcome.openFailure = run.openFailure;
  // The document is named after the presentation the run walked, which is not always the
  // one asked for last (a drop during the wait changes that); and when no presentation was
  // ever opened there is nothing to save, and an earlier document of that name stays.
  outcome.walked = run.opened;
  if (!outcome.walked.empty()) outcome.slides = run.slideCount;
  const bool hadWordProcessor = static_cast<bool>(WordApp);
  std::optional<AutomationError> saveFailure;
  if (!outcome.walked.empty()) {
    const DocumentFormat& format = run.format;
    OutputPath =
        run.document.empty() ? documentNameFor(outcome.walked, format.extension) : run.document;
    // A new document is no more open to others than the presentation it comes from.
    scripting::NewFilesNoMoreOpenThan permissions(outcome.walked);
    saveFailure = attempt([&] {
      Arguments args;
      args.push_back(byRef(OutputPath).named(u"FileName"));
      if (format.fileFormat) args.push_back(byValue(*format.fileFormat).named(u"FileFormat"));
      if (format.encoding) args.push_back(byValue(*format.encoding).named(u"Encoding"));
      return tryCall(WordApp, u"ActiveDocument.SaveAs"sv, std::move(args));
    });
  }
  if (outcome.walked.empty()) {
    outcome.status = outcome.openFailure ? RunStatus::NotRead : RunStatus::NothingOpen;
  } else if (saveFailure) {
    outcome.status = RunStatus::NotSaved;
    std::u16string notStarted = u"the word processor could not be started";
    if (run.wordStartFailure) notStarted += u" (" + *run.wordStartFailure + u")";
    outcome.saveFailure = hadWordProcessor ? saveFailure->description() : notStarted + u".";
  } else {
    outcome.document = OutputPath;
    outcome.status = outcome.openFailure ? RunStatus::EarlierPresentation : RunStatus::Converted;
  }
  run.outcome = outcome;
  PowerPointApp.reset();
  WordApp.reset();
  host.setProgressWidth(host.progressWidth() + 450);
  host.showMessage(ClosingMessage(outcome));
  host.endProgram();
  return outcome;
}

RunOutcome Convert(Run& run, RunHost& host) {
  return run.allText ? ConvertAllText(run, host) : ConvertSlides(run, host);
}

}  // namespace plexidune::conversion

// The fuller walk, slide by slide: master, slide, notes, comments. Every step is attempted
// once and a failing step is skipped, as in the conversion run; but a test that fails to
// evaluate counts as false here, so that nothing is pasted or typed on a guess.
#include "conversion/all_text.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "conversion/convert_slides.h"
#include "platform/automation/enumerator.h"
#include "platform/automation/member_path.h"
#include "platform/automation/steps.h"

namespace plexidune::conversion {

using namespace automation;

namespace {

constexpr std::u16string_view kLineBreak = u"\r\n";
// Office's numbers: MsoShapeType and PpPlaceholderType.
constexpr std::int32_t kMsoGroup = 6, kMsoPlaceholder = 14;
constexpr std::int32_t kPlaceholderSlideNumber = 13, kPlaceholderFooter = 15, kPlaceholderDate = 16;

// The walk's one tie to the run: the word processor it types into.
class AllTextWalk {
 public:
  explicit AllTextWalk(ObjectRef& wordApp) : WordApp(wordApp) {}

  void WriteShape(const ObjectRef& shape);
  void WriteMaster(const ObjectRef& slide);
  void WriteComments(const ObjectRef& slide);

  void Type(const std::u16string& text) {
    attempt([&] { call(WordApp, u"Selection.TypeText", {byValue(text)}); });
  }

 private:
  void WriteLeaf(const ObjectRef& shape);

  ObjectRef& WordApp;
};

bool Holds(const std::function<bool()>& test) {
  try {
    return test();
  } catch (const AutomationError&) {
    return false;
  }
}

std::optional<std::int32_t> Number(const ObjectRef& object, std::u16string_view path) {
  std::optional<std::int32_t> value;
  attempt([&] { value = get(object, path).toInt32(); });
  return value;
}

// Every item of a collection, as far as its enumeration goes.
void ForEach(const std::function<Variant()>& collection,
             const std::function<void(const ObjectRef&)>& visit) {
  std::shared_ptr<Enumerator> items;
  auto enumerationFailure = attempt([&] { items = enumerate(collection().toObject()); });
  if (enumerationFailure) return;
  for (;;) {
    std::optional<Variant> item;
    ObjectRef object;
    auto advanceFailure = attempt([&] {
      item = items->next();
      if (item) object = item->toObject();
    });
    if (advanceFailure) return;
    if (!item) return;
    visit(object);
  }
}

// A shape that is no group: its table through the clipboard, or its text.
void AllTextWalk::WriteLeaf(const ObjectRef& shape) {
  if (Holds([&] { return isTrue(get(shape, u"HasTable")); })) {
    if (!attempt([&] { call(shape, u"Copy"); }))
      attempt([this] { call(WordApp, u"Selection.Paste"); });
    Type(std::u16string(kLineBreak));
    return;
  }
  if (!Holds([&] { return isTrue(get(shape, u"HasTextFrame")); })) return;
  if (!Holds([&] { return isTrue(get(shape, u"TextFrame.HasText")); })) return;
  attempt([&] {
    std::u16string text = get(shape, u"TextFrame.TextRange.Text").toString();
    Type(text + std::u16string(kLineBreak));
  });
}

// A shape, or each shape of a group in its place. GroupItems gives the shapes of nested
// groups too, in drawing order.
void AllTextWalk::WriteShape(const ObjectRef& shape) {
  if (Number(shape, u"Type") == kMsoGroup) {
    ForEach([&] { return get(shape, u"GroupItems"); },
            [this](const ObjectRef& item) { WriteLeaf(item); });
    return;
  }
  WriteLeaf(shape);
}

// Which of the date, footer and slide number places a page's placeholders hold.
struct FooterPlaces {
  bool date = false, footer = false, number = false;
  void add(const ObjectRef& shape) {
    if (Number(shape, u"Type") != kMsoPlaceholder) return;
    const auto type = Number(shape, u"PlaceholderFormat.Type");
    date = date || type == kPlaceholderDate;
    footer = footer || type == kPlaceholderFooter;
    number = number || type == kPlaceholderSlideNumber;
  }
};

// What the slide shows of its master: the master's own shapes (its placeholders only
// frame the slide's texts) and the date, footer and slide number its settings show. Each
// of those three shows in a place of its own: the slide's placeholder where it has one
// (written with the slide's shapes), else the master's; with neither, it shows nowhere.
// (A title slide whose presentation keeps them off it says so through Visible.)
void AllTextWalk::WriteMaster(const ObjectRef& slide) {
  const bool masterShapes = Holds([&] { return isTrue(get(slide, u"DisplayMasterShapes")); });
  FooterPlaces master;
  ForEach([&] { return get(slide, u"Master.Shapes"); },
          [&](const ObjectRef& shape) {
            if (Number(shape, u"Type") == kMsoPlaceholder)
              master.add(shape);
            else if (masterShapes)
              WriteShape(shape);
          });
  FooterPlaces own;
  ForEach([&] { return get(slide, u"Shapes"); }, [&](const ObjectRef& shape) { own.add(shape); });
  auto shown = [&](std::u16string_view place) {
    return Holds([&] {
      return isTrue(get(slide, u"HeadersFooters." + std::u16string(place) + u".Visible"));
    });
  };
  auto typeNonEmpty = [this](const std::function<std::u16string()>& text) {
    attempt([&] {
      const std::u16string value = text();
      if (!value.empty()) Type(value + std::u16string(kLineBreak));
    });
  };
  if (master.date && !own.date && shown(u"DateAndTime"))
    typeNonEmpty([&] { return get(slide, u"HeadersFooters.DateAndTime.Text").toString(); });
  if (master.footer && !own.footer && shown(u"Footer"))
    typeNonEmpty([&] { return get(slide, u"HeadersFooters.Footer.Text").toString(); });
  if (master.number && !own.number && shown(u"SlideNumber"))
    typeNonEmpty([&] { return get(slide, u"SlideNumber").toString(); });
}

// Each comment as a paragraph of its own, its author first: "Author: text".
void AllTextWalk::WriteComments(const ObjectRef& slide) {
  ForEach([&] { return get(slide, u"Comments"); },
          [this](const ObjectRef& comment) {
            attempt([&] {
              std::u16string author;
              attempt([&] { author = get(comment, u"Author").toString(); });
              const std::u16string text = get(comment, u"Text").toString();
              Type((author.empty() ? u"" : author + u": ") + text + std::u16string(kLineBreak));
            });
          });
}

bool Checked(RunHost& host) {
  return Holds([&] { return host.markersWanted(); });
}

}  // namespace

RunOutcome ConvertAllText(Run& run, RunHost& host) {
  ObjectRef& PowerPointApp = run.powerPointApp;
  AllTextWalk walk(run.wordApp);
  const auto slides = Number(PowerPointApp, u"ActivePresentation.Slides.Count").value_or(0);
  run.slideCount = slides;
  for (std::int32_t index = 1; index <= slides; ++index) {
    run.slideIndex = index;
    ObjectRef slide;
    attempt([&] {
      slide = call(PowerPointApp, u"ActivePresentation.Slides.Item", {byValue(index)}).toObject();
    });
    if (Checked(host)) walk.Type(u"\r\n\r\nPage No." + Variant(index).toString() + u"\r\n\r\n\r\n");
    if (Checked(host)) walk.Type(u"WordsFromSlide\r\n\r\n\r\n");
    if (!slide) continue;
    walk.WriteMaster(slide);
    ForEach([&] { return get(slide, u"Shapes"); },
            [&](const ObjectRef& shape) { walk.WriteShape(shape); });
    if (Checked(host)) walk.Type(u"\r\n\r\nWordsFromNotePage\r\n\r\n");
    ForEach([&] { return get(slide, u"NotesPage.Shapes"); },
            [&](const ObjectRef& shape) { walk.WriteShape(shape); });
    if (Checked(host)) walk.Type(u"\r\n\r\nWordsFromComments\r\n\r\n");
    walk.WriteComments(slide);
  }
  return SaveAndEnd(run, host);
}

}  // namespace plexidune::conversion

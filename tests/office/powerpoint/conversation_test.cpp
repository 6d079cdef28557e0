// Conversations with "Powerpoint.Application" by member name, as the conversion run holds
// them, over presentation models built by hand.
#include <gtest/gtest.h>

#include "office/powerpoint/application.h"
#include "platform/automation/enumerator.h"
#include "powerpoint_test_support.h"

namespace powerpoint_test {
namespace {

using plexidune::powerpoint::openPresentationModel;
namespace clipboard = plexidune::clipboard;

constexpr std::int32_t kPowerPointError = -2147188160;
constexpr std::int32_t kInvalidArgument = -2147024809;

void gotoSlide(const ObjectRef& app, std::int32_t index) {
  call(app, u"ActiveWindow.View.GotoSlide", {byRef(index)});
}

// The shapes the window shows, walked through the enumerator: each one's type and, when it
// has a text frame, its text.
std::vector<std::pair<std::int32_t, std::u16string>> shownShapes(const ObjectRef& app) {
  std::vector<std::pair<std::int32_t, std::u16string>> shapes;
  auto each = enumerate(get(app, u"ActiveWindow.Selection.SlideRange.Shapes").toObject());
  while (auto item = each->next()) {
    ObjectRef s = item->toObject();
    std::u16string text =
        isTrue(get(s, u"HasTextFrame")) ? get(s, u"TextFrame.TextRange").toString() : u"<none>";
    shapes.emplace_back(get(s, u"Type").toInt32(), text);
  }
  return shapes;
}

ObjectRef shownShape(const ObjectRef& app, std::int32_t index) {
  return get(app, u"ActiveWindow.Selection.SlideRange.Shapes.Item", {byValue(index)}).toObject();
}

TEST_F(PowerPointTest, OneInstancePerProcessThatKeepsItsPresentationsOpen) {
  openPresentationModel(sampleModel(), u"/talks/a.ppt");
  put(app, u"Visible", Variant::boolean(true));
  app.reset();  // every reference released

  ObjectRef again = CreateObject(u"Powerpoint.Application");
  EXPECT_EQ(again, CreateObject(u"powerpoint.application"));
  EXPECT_EQ(get(again, u"Presentations.Count").toInt32(), 1);
  EXPECT_EQ(get(again, u"ActivePresentation.FullName").toString(), u"/talks/a.ppt");
  EXPECT_EQ(get(again, u"Visible"), Variant(std::int32_t{-1}));
  put(again, u"Visible", std::int32_t{0});
  EXPECT_EQ(get(again, u"Visible"), Variant(std::int32_t{0}));
  EXPECT_EQ(again->className(), u"Application");
}

TEST_F(PowerPointTest, QuitClosesEverythingAndTheNextCreationStartsAfresh) {
  // The end of the program that started the instance ends it as a Quit does.
  const std::pair<const char*, void (*)(const ObjectRef&)> endings[] = {
      {"Quit", [](const ObjectRef& a) { call(a, u"Quit"); }},
      {"endInstance", [](const ObjectRef&) { plexidune::powerpoint::endInstance(); }},
  };
  for (const auto& [name, end] : endings) {
    SCOPED_TRACE(name);
    app = CreateObject(u"Powerpoint.Application");
    openPresentationModel(sampleModel(), u"/talks/a.ppt");
    put(app, u"Visible", Variant::boolean(true));
    ObjectRef window = get(app, u"ActiveWindow").toObject();
    end(app);
    EXPECT_EQ(failureOf([&] { get(app, u"Presentations.Count"); }).number, -2147417848);
    EXPECT_EQ(failureOf([&] { get(window, u"View"); }).number, kPowerPointError);
    ObjectRef fresh = CreateObject(u"Powerpoint.Application");
    EXPECT_NE(fresh, app);
    EXPECT_EQ(get(fresh, u"Presentations.Count").toInt32(), 0);
    EXPECT_EQ(get(fresh, u"Visible").toInt32(), 0);
  }
}

TEST_F(PowerPointTest, WithoutAPresentationTheWindowAndPresentationFail) {
  EXPECT_EQ(get(app, u"Presentations.Count").toInt32(), 0);
  Failure window = failureOf([&] { get(app, u"ActiveWindow"); });
  EXPECT_EQ(window.number, kPowerPointError);
  EXPECT_EQ(window.description,
            u"Application.ActiveWindow : Invalid request.  There is no currently active document "
            u"window.");
  Failure presentation = failureOf([&] { get(app, u"ActivePresentation.Slides.Count"); });
  EXPECT_EQ(presentation.number, kPowerPointError);
  EXPECT_EQ(presentation.description,
            u"Application.ActivePresentation : Invalid request.  There is no active presentation.");
  EXPECT_EQ(
      failureOf([&] { get(app, u"Presentations.Item", {byValue(std::int32_t{1})}); }).description,
      u"Presentations.Item : Integer out of range. 1 is not in the valid range of 1 to 0.");
}

TEST_F(PowerPointTest, OpenShowsSlideOneInNormalViewWithNothingSelected) {
  ObjectRef presentation = openPresentationModel(sampleModel(), u"/talks/a.ppt");
  EXPECT_EQ(presentation->className(), u"Presentation");
  EXPECT_EQ(get(presentation, u"Name").toString(), u"a.ppt");
  EXPECT_EQ(get(presentation, u"Path").toString(), u"/talks");
  EXPECT_EQ(get(app, u"ActiveWindow.ViewType").toInt32(), 9);
  EXPECT_EQ(get(app, u"ActiveWindow.View.Slide.SlideIndex").toInt32(), 1);
  EXPECT_EQ(get(app, u"ActiveWindow.Selection.Type").toInt32(), 0);
  EXPECT_EQ(get(app, u"ActivePresentation.Slides.Count").toInt32(), 3);
  EXPECT_EQ(get(app, u"ActiveWindow").toObject()->className(), u"DocumentWindow");
}

TEST_F(PowerPointTest, ShapesAndTheirTextsInOrderOnTheSlideAndOnItsNotesPage) {
  openPresentationModel(sampleModel(), u"/talks/a.ppt");
  using Shown = std::vector<std::pair<std::int32_t, std::u16string>>;
  const Shown slide = {{14, u"Quarterly report"},
                       {17, u"Hello world\rSecond line\vsoft"},
                       {13, u"<none>"},
                       {19, u"<none>"},
                       {6, u"<none>"},
                       {9, u"<none>"}};
  for (std::int32_t view : {1, 9}) {
    put(app, u"ActiveWindow.ViewType", view);
    EXPECT_EQ(shownShapes(app), slide) << "view " << view;
  }
  put(app, u"ActiveWindow.ViewType", std::int32_t{3});
  EXPECT_EQ(shownShapes(app), (Shown{{14, u"<none>"}, {14, u"Speaker notes"}}));
  EXPECT_EQ(get(app, u"ActiveWindow.Selection.SlideRange.Shapes.Count").toInt32(), 2);

  // Slide 2 has no notes page: PowerPoint shows the one it makes, an image and an empty body.
  gotoSlide(app, 2);
  EXPECT_EQ(get(app, u"ActiveWindow.ViewType").toInt32(), 3);
  EXPECT_EQ(shownShapes(app), (Shown{{14, u"<none>"}, {14, u""}}));
  EXPECT_EQ(get(shownShape(app, 2), u"TextFrame.HasText").toInt32(), 0);
  put(app, u"ActiveWindow.ViewType", std::int32_t{1});
  EXPECT_EQ(get(app, u"ActiveWindow.View.Slide.SlideIndex").toInt32(), 2);  // the view kept it
  EXPECT_EQ(shownShapes(app), (Shown{{14, u"Second slide"}}));
}

TEST_F(PowerPointTest, ShapesItemCountsFromOneAndRefusesOutOfRange) {
  openPresentationModel(sampleModel(), u"/talks/a.ppt");
  EXPECT_EQ(get(shownShape(app, 1), u"TextFrame.TextRange.Text").toString(), u"Quarterly report");
  for (std::int32_t index : {0, 7, -1}) {
    Failure f = failureOf([&] { shownShape(app, index); });
    EXPECT_EQ(f.number, kPowerPointError) << index;
    EXPECT_EQ(f.description, u"Shapes.Item : Integer out of range. " +
                                 utf16(std::to_string(index)) +
                                 u" is not in the valid range of 1 to 6.");
  }
  // Item is the collection's default member.
  ObjectRef shapes = get(app, u"ActiveWindow.Selection.SlideRange.Shapes").toObject();
  Arguments one{byValue(std::int32_t{2})};
  EXPECT_EQ(shapes->invoke(u"", CallKind::Get, one).toObject()->className(), u"Shape");
}

TEST_F(PowerPointTest, GotoSlideRefusesAnIndexOutOfRange) {
  openPresentationModel(sampleModel(), u"/talks/a.ppt");
  for (std::int32_t index : {0, 4}) {
    Failure f = failureOf([&] { gotoSlide(app, index); });
    EXPECT_EQ(f.number, kPowerPointError);
    EXPECT_EQ(f.description, u"View.GotoSlide : Integer out of range. " +
                                 utf16(std::to_string(index)) +
                                 u" is not in the valid range of 1 to 3.");
  }
  EXPECT_EQ(get(app, u"ActiveWindow.View.Slide.SlideIndex").toInt32(), 1);  // still there
  gotoSlide(app, 3);
  EXPECT_EQ(get(app, u"ActiveWindow.View.Slide.SlideIndex").toInt32(), 3);
}

TEST_F(PowerPointTest, APresentationWithoutSlidesHasNoSlideToGoToOrShow) {
  openPresentationModel(ppt::Presentation{}, u"/talks/empty.ppt");
  EXPECT_EQ(get(app, u"ActivePresentation.Slides.Count").toInt32(), 0);
  EXPECT_EQ(failureOf([&] { gotoSlide(app, 1); }).description,
            u"View.GotoSlide : Integer out of range. 1 is not in the valid range of 1 to 0.");
  Failure shapes = failureOf([&] { get(app, u"ActiveWindow.Selection.SlideRange.Shapes"); });
  EXPECT_EQ(shapes.number, kPowerPointError);
  EXPECT_EQ(shapes.description,
            u"Selection (unknown member) : Invalid request.  Nothing appropriate is currently "
            u"selected.");
}

TEST_F(PowerPointTest, ViewTypeTakesSlideNotesPageAndNormalOnly) {
  openPresentationModel(sampleModel(), u"/talks/a.ppt");
  const struct {
    Variant value;
    std::int32_t number;
  } refused[] = {{std::int32_t{0}, kInvalidArgument},
                 {std::int32_t{13}, kInvalidArgument},
                 {std::int32_t{2}, kPowerPointError},
                 {std::int32_t{7}, kPowerPointError},
                 {u"slide", 13 /* type mismatch */}};
  for (const auto& c : refused) {
    EXPECT_EQ(failureOf([&] { put(app, u"ActiveWindow.ViewType", c.value); }).number, c.number)
        << describe(c.value);
  }
  EXPECT_EQ(get(app, u"ActiveWindow.ViewType").toInt32(), 9);
  put(app, u"ActiveWindow.ViewType", Variant(u"3"));  // converted as a Basic client converts
  EXPECT_EQ(get(app, u"ActiveWindow.View.Type").toInt32(), 3);
}

TEST_F(PowerPointTest, SelectingAShapeThenItsTextAndGoingElsewhereClearsIt) {
  openPresentationModel(sampleModel(), u"/talks/a.ppt");
  const std::u16string nothing =
      u"Selection (unknown member) : Invalid request.  Nothing appropriate is currently selected.";
  Failure none = failureOf([&] { get(app, u"ActiveWindow.Selection.ShapeRange"); });
  EXPECT_EQ(none.number, kPowerPointError);
  EXPECT_EQ(none.description, nothing);

  call(shownShape(app, 2), u"Select");
  EXPECT_EQ(get(app, u"ActiveWindow.Selection.Type").toInt32(), 2);
  EXPECT_EQ(get(app, u"ActiveWindow.Selection.ShapeRange.Count").toInt32(), 1);
  EXPECT_EQ(get(app, u"ActiveWindow.Selection.ShapeRange.TextFrame.HasText").toInt32(), -1);

  call(app, u"ActiveWindow.Selection.ShapeRange.TextFrame.TextRange.Select");
  EXPECT_EQ(get(app, u"ActiveWindow.Selection.Type").toInt32(), 3);
  // With text selected, the shape range is the shape holding the text.
  EXPECT_EQ(get(app, u"ActiveWindow.Selection.ShapeRange.TextFrame.TextRange.words").toString(),
            u"Hello world\rSecond line\vsoft");
  EXPECT_EQ(get(app, u"ActiveWindow.Selection.TextRange.Length").toInt32(), 28);

  put(app, u"ActiveWindow.ViewType", std::int32_t{1});
  EXPECT_EQ(get(app, u"ActiveWindow.Selection.Type").toInt32(), 0);
  call(shownShape(app, 1), u"Select");
  gotoSlide(app, 1);
  EXPECT_EQ(get(app, u"ActiveWindow.Selection.Type").toInt32(), 0);
  EXPECT_EQ(failureOf([&] { get(app, u"ActiveWindow.Selection.ShapeRange"); }).description,
            nothing);
}

TEST_F(PowerPointTest, OnlyWhatTheActiveWindowShowsCanBeSelected) {
  openPresentationModel(sampleModel(), u"/talks/a.ppt");
  ObjectRef title = shownShape(app, 1);
  const std::u16string mustBeActive =
      u"Shape.Select : Invalid request.  To select a shape, its view must be active.";
  gotoSlide(app, 2);
  EXPECT_EQ(failureOf([&] { call(title, u"Select"); }).description, mustBeActive);
  gotoSlide(app, 1);
  put(app, u"ActiveWindow.ViewType", std::int32_t{3});
  EXPECT_EQ(failureOf([&] { call(title, u"Select"); }).description, mustBeActive);
  put(app, u"ActiveWindow.ViewType", std::int32_t{1});
  call(title, u"Select");
  EXPECT_EQ(get(app, u"ActiveWindow.Selection.Type").toInt32(), 2);
}

TEST_F(PowerPointTest, HasTableAndTheTextFramesThatShapesDoNotHave) {
  openPresentationModel(sampleModel(), u"/talks/a.ppt");
  const struct {
    std::int32_t index;
    const char* what;
    std::int32_t hasTable;
    bool hasTextFrame;
  } cases[] = {{1, "title", 0, true},   {2, "text box", 0, true}, {3, "picture", 0, false},
               {4, "table", -1, false}, {5, "group", 0, false},   {6, "line", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    call(shownShape(app, c.index), u"Select");
    EXPECT_EQ(get(app, u"ActiveWindow.Selection.ShapeRange.HasTable").toInt32(), c.hasTable);
    EXPECT_EQ(get(shownShape(app, c.index), u"HasTable").toInt32(), c.hasTable);
    EXPECT_EQ(get(app, u"ActiveWindow.Selection.ShapeRange.HasTextFrame").toInt32(),
              c.hasTextFrame ? -1 : 0);
    Failure frame =
        failureOf([&] { get(app, u"ActiveWindow.Selection.ShapeRange.TextFrame.HasText"); });
    EXPECT_EQ(frame.number, c.hasTextFrame ? 0 : kInvalidArgument);
    EXPECT_EQ(failureOf([&] { get(shownShape(app, c.index), u"TextFrame"); }).number, frame.number);
  }
}

TEST_F(PowerPointTest, CopyPutsATableItsGridAndAnyOtherShapeItsText) {
  openPresentationModel(sampleModel(), u"/talks/a.ppt");
  Failure nothing = failureOf([&] { call(app, u"ActiveWindow.Selection.Copy"); });
  EXPECT_EQ(nothing.number, kPowerPointError);
  EXPECT_EQ(nothing.description,
            u"Selection.Copy : Invalid request.  Nothing appropriate is currently selected.");
  EXPECT_EQ(clipboard::content(), clipboard::Content{});  // left as it was

  call(shownShape(app, 4), u"Select");
  call(app, u"ActiveWindow.Selection.Copy");
  clipboard::Table expected{
      2, 2, {{0, 0, 1, 2, u"Merged\rheader"}, {1, 0, 1, 1, u"a"}, {1, 1, 1, 1, u""}}};
  EXPECT_EQ(clipboard::content(), clipboard::Content(expected));

  call(shownShape(app, 2), u"Select");
  call(app, u"ActiveWindow.Selection.Copy");
  EXPECT_EQ(clipboard::content(), clipboard::Content(u"Hello world\rSecond line\vsoft"));

  call(shownShape(app, 3), u"Select");  // a picture has no text
  call(app, u"ActiveWindow.Selection.Copy");
  EXPECT_EQ(clipboard::content(), clipboard::Content(u""));

  call(get(shownShape(app, 2), u"TextFrame.TextRange.Words", {byValue(std::int32_t{2})}).toObject(),
       u"Select");
  call(app, u"ActiveWindow.Selection.Copy");
  EXPECT_EQ(clipboard::content(), clipboard::Content(u"world"));
}

TEST_F(PowerPointTest, TextRangesOverWordsParagraphsAndCharacters) {
  openPresentationModel(sampleModel(), u"/talks/a.ppt");
  ObjectRef text = get(shownShape(app, 2), u"TextFrame.TextRange").toObject();
  EXPECT_EQ(text->className(), u"TextRange");
  const struct {
    const char16_t* member;
    std::vector<std::int32_t> args;
    std::u16string text;
    std::int32_t start;
  } cases[] = {
      {u"Words", {}, u"Hello world\rSecond line\vsoft", 1},
      {u"words", {1}, u"Hello ", 1},
      {u"Words", {2, 2}, u"world\r", 7},
      {u"Words", {4, -1}, u"Second line\vsoft", 13},
      {u"Words", {99}, u"", 29},
      {u"Words", {2, 0}, u"", 7},
      {u"Paragraphs", {1}, u"Hello world\r", 1},
      {u"Paragraphs", {2}, u"Second line\vsoft", 13},
      {u"Characters", {7, 5}, u"world", 7},
  };
  for (const auto& c : cases) {
    Arguments args;
    for (auto a : c.args) args.push_back(byValue(a));
    ObjectRef range = get(text, c.member, args).toObject();
    EXPECT_EQ(Variant(range).toString(), c.text) << utf8(c.member) << " " << c.args.size();
    EXPECT_EQ(get(range, u"Start").toInt32(), c.start) << utf8(c.member);
  }
  // A range of a range counts within it.
  ObjectRef second = get(text, u"Paragraphs", {byValue(std::int32_t{2})}).toObject();
  EXPECT_EQ(get(second, u"Words", {byValue(std::int32_t{2})}).toString(), u"line");
  EXPECT_EQ(failureOf([&] { get(text, u"Words", {byValue(std::int32_t{0})}); }).number,
            kInvalidArgument);
}

TEST_F(PowerPointTest, TheSecondPresentationOpenedHasTheActiveWindow) {
  openPresentationModel(sampleModel(), u"/talks/a.ppt");
  gotoSlide(app, 3);
  ppt::Presentation other;
  other.slides.resize(1);
  other.slides[0].shapes = {shape(ppt::ShapeKind::TextBox, u"Other")};
  ObjectRef b = openPresentationModel(other, u"/talks/b.ppt");

  EXPECT_EQ(get(app, u"Presentations.Count").toInt32(), 2);
  EXPECT_EQ(get(app, u"Presentations.Item", {byValue(std::int32_t{1})}).toObject()->className(),
            u"Presentation");
  EXPECT_EQ(get(get(app, u"Presentations.Item", {byValue(std::int32_t{1})}).toObject(), u"Name")
                .toString(),
            u"a.ppt");
  EXPECT_EQ(get(app, u"ActivePresentation.Name").toString(), u"b.ppt");
  EXPECT_EQ(get(app, u"ActiveWindow.Presentation.Name").toString(), u"b.ppt");
  EXPECT_EQ(get(app, u"ActiveWindow.View.Slide.SlideIndex").toInt32(), 1);
  EXPECT_EQ(get(shownShape(app, 1), u"TextFrame.TextRange").toString(), u"Other");

  call(b, u"Close");
  EXPECT_EQ(get(app, u"ActivePresentation.Name").toString(), u"a.ppt");
  EXPECT_EQ(get(app, u"ActiveWindow.View.Slide.SlideIndex").toInt32(), 3);  // as it was left
  EXPECT_EQ(failureOf([&] { get(b, u"Slides.Count"); }).number, kPowerPointError);
}

TEST_F(PowerPointTest, GenericFailuresAndMemberNamesInAnyCase) {
  openPresentationModel(sampleModel(), u"/talks/a.ppt");
  std::int32_t two = 2;
  call(app, u"activewindow.VIEW.gotoslide", {byRef(two)});
  EXPECT_EQ(get(app, u"ACTIVEPRESENTATION.slides.count").toInt32(), 3);
  EXPECT_EQ(get(app, u"ActiveWindow.View.Slide.SlideIndex").toInt32(), 2);

  EXPECT_EQ(failureOf([&] { get(app, u"ActiveWindow.NoSuchMember"); }).number, 438);
  EXPECT_EQ(
      failureOf([&] { put(app, u"ActivePresentation.Slides.Count", std::int32_t{1}); }).number,
      438);  // read-only
  EXPECT_EQ(failureOf([&] {
              call(app, u"ActiveWindow.View.GotoSlide",
                   {byValue(std::int32_t{1}), byValue(std::int32_t{2})});
            }).number,
            450);
  EXPECT_EQ(failureOf([&] { get(app, u"ActiveWindow.Selection.Type", {byValue(1)}); }).number, 450);
  EXPECT_EQ(failureOf([&] { call(app, u"ActiveWindow.View.GotoSlide"); }).number, 449);
}

TEST_F(PowerPointTest, AShapeRangeOfSeveralShapesRefusesASingleShapesMembers) {
  openPresentationModel(sampleModel(), u"/talks/a.ppt");
  call(shownShape(app, 1), u"Select");
  call(shownShape(app, 2), u"Select", {byValue(std::int32_t{0}).named(u"Replace")});
  EXPECT_EQ(get(app, u"ActiveWindow.Selection.ShapeRange.Count").toInt32(), 2);
  Failure f = failureOf([&] { get(app, u"ActiveWindow.Selection.ShapeRange.HasTable"); });
  EXPECT_EQ(f.number, kPowerPointError);
  EXPECT_EQ(f.description,
            u"ShapeRange.HasTable : Invalid request.  This member can only be accessed for a "
            u"single shape.");
  call(app, u"ActiveWindow.Selection.Copy");
  EXPECT_EQ(clipboard::content(),
            clipboard::Content(u"Quarterly report\rHello world\rSecond line\vsoft"));
}

}  // namespace
}  // namespace powerpoint_test

// The members only the fuller walk asks for, by their Office names: a group's items, a
// placeholder's place, the slide's master, footers and comments.
#include <gtest/gtest.h>

#include "office/powerpoint/application.h"
#include "platform/automation/enumerator.h"
#include "powerpoint_test_support.h"

namespace powerpoint_test {
namespace {

using plexidune::powerpoint::openPresentationModel;

constexpr std::int32_t kPowerPointError = -2147188160;

// One slide: a text box, then a group of a text box and a group (a text box and a table);
// its master has a text of its own and a footer place; it shows a footer and has a comment.
ppt::Presentation model() {
  ppt::Shape inner = without(ppt::ShapeKind::Group);
  inner.members = {shape(ppt::ShapeKind::TextBox, u"deeper"), table()};
  ppt::Shape outer = without(ppt::ShapeKind::Group);
  outer.members = {shape(ppt::ShapeKind::TextBox, u"grouped"), inner};
  ppt::Slide slide;
  slide.shapes = {shape(ppt::ShapeKind::TextBox, u"alone"), outer};
  slide.masterShapes = {placeholder(ppt::PlaceholderType::MasterFooter, u"footer place"),
                        shape(ppt::ShapeKind::TextBox, u"master's own")};
  slide.footers.footerVisible = true;
  slide.footers.footer = u"Confidential";
  slide.comments = {{u"Ann", u"A", u"Check this"}};
  ppt::Presentation p;
  p.slides = {slide};
  return p;
}

ObjectRef slide(const ObjectRef& app) {
  return call(app, u"ActivePresentation.Slides.Item", {byValue(std::int32_t{1})}).toObject();
}

TEST_F(PowerPointTest, GroupItemsAreTheGroupsShapesAtAnyDepthInDrawingOrder) {
  openPresentationModel(model(), u"/talks/a.ppt");
  ObjectRef group = get(slide(app), u"Shapes.Item", {byValue(std::int32_t{2})}).toObject();
  EXPECT_EQ(get(group, u"Type").toInt32(), 6);  // msoGroup
  std::vector<std::pair<std::int32_t, std::u16string>> items;
  auto each = enumerate(get(group, u"GroupItems").toObject());
  while (auto item = each->next()) {
    ObjectRef s = item->toObject();
    items.emplace_back(
        get(s, u"Type").toInt32(),
        isTrue(get(s, u"HasTable")) ? u"<table>" : get(s, u"TextFrame.TextRange.Text").toString());
  }
  EXPECT_EQ(items, (decltype(items){{17, u"grouped"}, {17, u"deeper"}, {19, u"<table>"}}));
  EXPECT_EQ(get(group, u"GroupItems.Count").toInt32(), 3);

  // A table among the items copies as the table it is.
  call(get(group, u"GroupItems.Item", {byValue(std::int32_t{3})}).toObject(), u"Copy");
  EXPECT_TRUE(std::holds_alternative<plexidune::clipboard::Table>(plexidune::clipboard::content()));

  const Failure notAGroup = failureOf([&] {
    get(get(slide(app), u"Shapes.Item", {byValue(std::int32_t{1})}).toObject(), u"GroupItems");
  });
  EXPECT_EQ(notAGroup.number, kPowerPointError);
  EXPECT_EQ(notAGroup.description,
            u"Shape.GroupItems : Invalid request.  This member can only be accessed for a group.");
}

TEST_F(PowerPointTest, TheSlideTellsItsMasterFootersAndComments) {
  openPresentationModel(model(), u"/talks/a.ppt");
  ObjectRef s = slide(app);
  EXPECT_EQ(get(s, u"DisplayMasterShapes").toInt32(), -1);
  EXPECT_EQ(get(s, u"Master.Shapes.Count").toInt32(), 2);
  ObjectRef footerPlace = get(s, u"Master.Shapes.Item", {byValue(std::int32_t{1})}).toObject();
  EXPECT_EQ(get(footerPlace, u"PlaceholderFormat.Type").toInt32(), 15);  // ppPlaceholderFooter
  EXPECT_EQ(failureOf([&] {
              get(get(s, u"Master.Shapes.Item", {byValue(std::int32_t{2})}).toObject(),
                  u"PlaceholderFormat");
            }).number,
            kPowerPointError);

  EXPECT_EQ(get(s, u"HeadersFooters.Footer.Visible").toInt32(), -1);
  EXPECT_EQ(get(s, u"HeadersFooters.Footer.Text").toString(), u"Confidential");
  EXPECT_EQ(get(s, u"HeadersFooters.DateAndTime.Visible").toInt32(), 0);
  EXPECT_EQ(get(s, u"HeadersFooters.SlideNumber.Visible").toInt32(), 0);

  EXPECT_EQ(get(s, u"Comments.Count").toInt32(), 1);
  ObjectRef comment = get(s, u"Comments.Item", {byValue(std::int32_t{1})}).toObject();
  EXPECT_EQ(get(comment, u"Author").toString(), u"Ann");
  EXPECT_EQ(get(comment, u"AuthorInitials").toString(), u"A");
  EXPECT_EQ(get(comment, u"Text").toString(), u"Check this");
  EXPECT_EQ(failureOf([&] { get(s, u"Comments.Item", {byValue(std::int32_t{2})}); }).number,
            kPowerPointError);
}

}  // namespace
}  // namespace powerpoint_test

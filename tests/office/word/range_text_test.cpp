// Range.Text as a script reads and writes it: each of Paragraphs(i) is its paragraph with
// its mark (a cell's or row's "\r\a" among them), so that they add up to Content.Text;
// writing a paragraph replaces it with its mark, the last piece running on into the next
// paragraph, except before a table and at the document's end; a paragraph inside a table
// refuses; writing Content replaces the whole text, and typing goes on at its end.
#include "platform/clipboard/clipboard.h"
#include "word_test_support.h"

using namespace plexidune;
using namespace plexidune::automation;
using namespace plexidune::word::testing;

namespace {

// "Intro", a 1 x 2 table, "After", "End".
ObjectRef documentWithTable() {
  auto app = wordWithDocument();
  call(app, u"Selection.TypeText", {byValue(u"Intro")});
  clipboard::Table table;
  table.rows = 1;
  table.columns = 2;
  table.cells = {{0, 0, 1, 1, u"a"}, {0, 1, 1, 1, u"b"}};
  clipboard::setContent(table);
  call(app, u"Selection.Paste");
  call(app, u"Selection.TypeText", {byValue(u"After\rEnd")});
  return app;
}

ObjectRef paragraphRange(const ObjectRef& app, std::int32_t index) {
  return get(get(app, u"ActiveDocument.Paragraphs.Item", {byValue(index)}).toObject(), u"Range")
      .toObject();
}

}  // namespace

TEST(RangeText, ParagraphsAddUpToTheWholeText) {
  auto app = documentWithTable();
  const std::int32_t count = get(app, u"ActiveDocument.Paragraphs.Count").toInt32();
  std::u16string joined;
  for (std::int32_t i = 1; i <= count; ++i)
    joined += get(paragraphRange(app, i), u"Text").toString();
  EXPECT_EQ(joined, get(app, u"ActiveDocument.Content.Text").toString());
  EXPECT_EQ(get(paragraphRange(app, 2), u"Text").toString(), u"a\r\a");
  EXPECT_EQ(failureOf([&] { paragraphRange(app, count + 1); }).number, 5941);
  EXPECT_EQ(failureOf([&] { paragraphRange(app, 0); }).number, 5941);
}

TEST(RangeText, WritingAParagraphReplacesItWithItsMark) {
  struct Case {
    const char* label;
    std::int32_t paragraph;
    std::u16string text;
    std::vector<std::u16string> body;
  } cases[] = {
      {"the mark goes: the text runs on into the next paragraph",
       5,
       u"Run on: ",
       {u"Intro", u"<table>", u"Run on: End"}},
      {"a mark in the text keeps the paragraphs apart",
       5,
       u"New\r",
       {u"Intro", u"<table>", u"New", u"End"}},
      {"before a table the mark stays", 1, u"First", {u"First", u"<table>", u"After", u"End"}},
      {"the document's last mark stays", 6, u"Last", {u"Intro", u"<table>", u"After", u"Last"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto app = documentWithTable();
    put(paragraphRange(app, c.paragraph), u"Text", Variant(c.text));
    EXPECT_EQ(bodyOf(app), c.body);
    // Typing goes on at the document's end.
    call(app, u"Selection.TypeText", {byValue(u"!")});
    EXPECT_EQ(bodyOf(app).back(), c.body.back() + u"!");
  }
  auto app = documentWithTable();
  EXPECT_EQ(failureOf([&] { put(paragraphRange(app, 2), u"Text", Variant(u"x")); }).number, 4198);
}

TEST(RangeText, WritingTheContentReplacesTheWholeText) {
  auto app = documentWithTable();
  put(get(app, u"ActiveDocument.Content").toObject(), u"Text", Variant(u"One\rTwo"));
  EXPECT_EQ(bodyOf(app), (std::vector<std::u16string>{u"One", u"Two"}));
  call(app, u"Selection.TypeText", {byValue(u"!")});
  EXPECT_EQ(get(app, u"ActiveDocument.Content.Text").toString(), u"One\rTwo!\r");
  // Save before any SaveAs has no name to save under.
  EXPECT_EQ(failureOf([&] { call(app, u"ActiveDocument.Save"); }).number, 5152);
}

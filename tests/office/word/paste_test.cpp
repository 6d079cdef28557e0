// Selection.Paste of what the presentation program copied: a table with merged cells, a
// text, nothing; and where a table goes relative to the paragraph it is pasted into.
#include "office/word/insertion_point.h"
#include "office/word/pasted_table.h"
#include "platform/clipboard/clipboard.h"
#include "word_test_support.h"

using namespace plexidune;
using namespace plexidune::automation;
using namespace plexidune::word::testing;
namespace doc = plexidune::formats::doc;

namespace {

// 3 x 3: "Title" spans the first row's three columns, "Side" spans rows 1-2 of column 0.
clipboard::Table spannedTable() {
  clipboard::Table t;
  t.rows = 3;
  t.columns = 3;
  t.cells = {{0, 0, 1, 3, u"Title"},       {1, 0, 2, 1, u"Side"}, {1, 1, 1, 1, u"p1\rp2"},
             {1, 2, 1, 1, u"line\vbreak"}, {2, 1, 1, 1, u""},     {2, 2, 1, 1, u"last"}};
  return t;
}

std::vector<std::u16string> paragraphsOf(const doc::TableCell& cell) {
  std::vector<std::u16string> out;
  for (const auto& p : cell.paragraphs) out.push_back(p.text);
  return out;
}

}  // namespace

TEST(Paste, ATableKeepsItsGridAndSpansAndLeavesTheInsertionPointAfterIt) {
  auto app = wordWithDocument();
  call(app, u"Selection.TypeText", {byValue(u"Intro")});
  clipboard::setContent(spannedTable());
  call(app, u"Selection.Paste");
  call(app, u"Selection.TypeText", {byValue(u"After")});

  // Pasted at the end of "Intro", the table splits it: "Intro", the table, then the new
  // paragraph where typing goes on.
  EXPECT_EQ(bodyOf(app), (std::vector<std::u16string>{u"Intro", u"<table>", u"After"}));
  const auto& table = *std::get<formats::Boxed<doc::Table>>(activeModel(app).blocks[1]);
  EXPECT_EQ(table.rows, 3);
  EXPECT_EQ(table.columns, 3);
  ASSERT_EQ(table.cells.size(), 6u);
  const auto& title = table.cells[0];
  EXPECT_EQ((std::vector{title.row, title.column, title.rowSpan, title.columnSpan}),
            (std::vector{0, 0, 1, 3}));
  const auto& side = table.cells[1];
  EXPECT_EQ((std::vector{side.row, side.column, side.rowSpan, side.columnSpan}),
            (std::vector{1, 0, 2, 1}));
  EXPECT_EQ(paragraphsOf(table.cells[2]), (std::vector<std::u16string>{u"p1", u"p2"}));
  EXPECT_EQ(paragraphsOf(table.cells[3]), (std::vector<std::u16string>{u"line\vbreak"}));
  EXPECT_EQ(paragraphsOf(table.cells[4]), (std::vector<std::u16string>{u""}));

  // Word's text: one cell for the merged first row, an empty continuation cell under
  // "Side", and a row mark after each row.
  EXPECT_EQ(get(app, u"ActiveDocument.Content.Text").toString(),
            u"Intro\r"
            u"Title\r\a\r\a"
            u"Side\r\ap1\rp2\r\aline\vbreak\r\a\r\a"
            u"\r\a\r\alast\r\a\r\a"
            u"After\r");
  EXPECT_EQ(get(app, u"ActiveDocument.Paragraphs.Count").toInt32(), 13);
}

TEST(Paste, ATableAtAnEmptyParagraphGoesBeforeIt) {
  auto app = wordWithDocument();
  call(app, u"Selection.TypeText", {byValue(u"Intro\r\n")});
  clipboard::setContent(spannedTable());
  call(app, u"Selection.Paste");
  call(app, u"Selection.Paste");  // the insertion point is at an empty paragraph again
  call(app, u"Selection.TypeText", {byValue(u"After")});
  EXPECT_EQ(bodyOf(app), (std::vector<std::u16string>{u"Intro", u"<table>", u"<table>", u"After"}));
}

TEST(Paste, TextIsInsertedAsIfTyped) {
  auto app = wordWithDocument();
  call(app, u"Selection.TypeText", {byValue(u">")});
  clipboard::setContent(std::u16string(u"one\rtwo\x01\r\nthree"));
  call(app, u"Selection.Paste");
  call(app, u"Selection.TypeText", {byValue(u"<")});
  EXPECT_EQ(bodyOf(app), (std::vector<std::u16string>{u">one", u"two", u"three<"}));
}

TEST(Paste, NothingUsableOnTheClipboardFailsAsWordDoes) {
  auto app = wordWithDocument();
  clipboard::Table noGrid;  // zero rows and columns
  clipboard::Table tooBig;  // more grid positions than any table holds
  tooBig.rows = 2000;
  tooBig.columns = 2000;
  for (clipboard::Content content :
       {clipboard::Content{}, clipboard::Content{noGrid}, clipboard::Content{tooBig}}) {
    clipboard::setContent(content);
    auto failure = failureOf([&] { call(app, u"Selection.Paste"); });
    EXPECT_EQ(failure.number, 4605);
    EXPECT_EQ(failure.description,
              u"This method or property is not available because the Clipboard is empty or "
              u"not valid.");
  }
  EXPECT_EQ(bodyOf(app), (std::vector<std::u16string>{u""}));
}

TEST(PastedTable, ATableWiderThanWordsLimitKeepsEveryColumn) {
  clipboard::Table wide;  // PowerPoint allows 75 columns, Word 63
  wide.rows = 1;
  wide.columns = 75;
  for (int c = 0; c < 75; ++c)
    wide.cells.push_back({0, c, 1, 1, u"c" + std::u16string(1, u'0' + c % 10)});
  auto table = word::pastedTable(wide);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->columns, 75);
  EXPECT_EQ(table->cells.size(), 75u);
}

TEST(PastedTable, KeepsTheColumnWidthsOnlyWhenTheyFitTheGrid) {
  struct Case {
    std::vector<int> given;
    std::vector<int> kept;
  };
  const Case cases[] = {
      {{1440, 2880, 720}, {1440, 2880, 720}},
      {{}, {}},               // the copying program said nothing
      {{1440, 2880}, {}},     // fewer widths than columns
      {{1440, 0, 720}, {}},   // a column of no width
      {{1440, -5, 720}, {}},  //
      {{1, 2, 3, 4}, {}},     // more widths than columns
  };
  for (const Case& c : cases) {
    clipboard::Table t;
    t.rows = 1;
    t.columns = 3;
    t.columnWidths = c.given;
    auto table = word::pastedTable(t);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->columnWidths, c.kept) << c.given.size() << " widths";
  }
}

TEST(PastedTable, ADamagedGridIsMadeWhole) {
  clipboard::Table t;
  t.rows = 2;
  t.columns = 3;
  t.cells = {{0, 1, 5, 9, u"wide"},       // spans cut back to the grid: 2 x 2
             {1, 2, 1, 1, u"under"},      // anchored inside "wide": left out
             {0, 1, 1, 1, u"again"},      // anchored where "wide" is: left out
             {-1, 0, 1, 1, u"outside"},   // outside the grid: left out
             {0, 3, 1, 1, u"outside"},    //
             {1, 0, 1, 2, u"narrowed"}};  // would overlap "wide": narrowed to one column
  // (0, 0) is covered by no cell and gets an empty one.
  auto table = word::pastedTable(t);
  ASSERT_TRUE(table);
  std::vector<std::vector<int>> geometry;
  std::vector<std::u16string> texts;
  for (const auto& cell : table->cells) {
    geometry.push_back({cell.row, cell.column, cell.rowSpan, cell.columnSpan});
    texts.push_back(cell.paragraphs.at(0).text);
  }
  EXPECT_EQ(geometry, (std::vector<std::vector<int>>{{0, 0, 1, 1}, {0, 1, 2, 2}, {1, 0, 1, 1}}));
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"", u"wide", u"narrowed"}));
}

namespace {

struct TableInsertionCase {
  const char* name;
  std::size_t offset;
  std::vector<std::u16string> body;  // paragraphs, "<table>" for the table
  std::size_t block;                 // where the insertion point is left
};

void PrintTo(const TableInsertionCase& c, std::ostream* os) { *os << c.name; }

class TableInsertion : public ::testing::TestWithParam<TableInsertionCase> {};

}  // namespace

TEST_P(TableInsertion, SplitsTheParagraphAsWordDoes) {
  doc::Document document;
  std::get<doc::Paragraph>(document.blocks[0]).text = u"abc";
  word::InsertionPoint at{0, GetParam().offset};
  word::insertTable(document, at, *word::pastedTable(spannedTable()));
  std::vector<std::u16string> body;
  for (const auto& block : document.blocks)
    body.push_back(std::holds_alternative<formats::Boxed<doc::Table>>(block)
                       ? u"<table>"
                       : std::get<doc::Paragraph>(block).text);
  EXPECT_EQ(body, GetParam().body);
  EXPECT_EQ(at.block, GetParam().block);
  EXPECT_EQ(at.offset, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, TableInsertion,
    ::testing::Values(TableInsertionCase{"AtStart", 0, {u"<table>", u"abc"}, 1},
                      TableInsertionCase{"InMiddle", 1, {u"a", u"<table>", u"bc"}, 2},
                      TableInsertionCase{"AtEnd", 3, {u"abc", u"<table>", u""}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

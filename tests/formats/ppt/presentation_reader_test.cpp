// The presentation reader against small files built record by record, one rule each.
#include "formats/ppt/presentation_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>

#include "ppt/all_text_deck.h"
#include "ppt/presentation_builder.h"
#include "ppt/symbol_deck.h"

namespace plexidune::formats::ppt {
namespace {

using namespace testing;

Result<Presentation> read(const ByteVector& file, const ReadOptions& options = {}) {
  return readPresentation(Bytes(file.data(), file.size()), options);
}

// A presentation of the given slides (slide containers, in order), each with the texts
// the slide list files after its entry, and optional notes pages keyed by slide id.
struct Deck {
  std::vector<ByteVector> slides;
  std::vector<std::vector<ByteVector>> slideListTexts;
  std::map<std::uint32_t, ByteVector> notes;  // slide id of the notes -> notes container
  std::vector<ByteVector> documentExtras;
  std::uint16_t firstSlideNumber = 1;

  DocumentStream stream() const {
    DocumentStream s;
    std::vector<ByteVector> list;
    for (std::size_t i = 0; i < slides.size(); ++i) {
      list.push_back(
          slidePersist(static_cast<std::uint32_t>(10 + i), static_cast<std::uint32_t>(256 + i)));
      if (i < slideListTexts.size())
        for (const auto& text : slideListTexts[i]) list.push_back(text);
    }
    std::vector<ByteVector> notesList;
    std::uint32_t notesPersist = 100;
    for (const auto& [id, container] : notes) notesList.push_back(slidePersist(notesPersist++, id));
    std::vector<ByteVector> children{documentAtom(firstSlideNumber)};
    for (const auto& extra : documentExtras) children.push_back(extra);
    children.push_back(containerOf(0x0FF0, list, 0));
    children.push_back(containerOf(0x0FF0, notesList, 2));
    s.put(1, containerOf(0x03E8, children));
    for (std::size_t i = 0; i < slides.size(); ++i)
      s.put(static_cast<std::uint32_t>(10 + i), slides[i]);
    notesPersist = 100;
    for (const auto& [id, container] : notes) s.put(notesPersist++, container);
    s.saveEdit(1);
    return s;
  }
  ByteVector file() const {
    DocumentStream s = stream();
    return compoundFile(s.bytes, currentUser(s.lastEdit));
  }
};

ByteVector textBox(std::uint32_t id, std::initializer_list<ByteVector> text) {
  return shape({fsp(202, id, 0xA00), clientTextbox(text)});
}

TEST(PresentationReader, ReadsShapesOfEachKindInDrawingOrder) {
  Deck deck;
  deck.slides.push_back(slideContainer(
      0,
      drawing({
          shape({fsp(1, 2001, 0xA00), placeholderData(0x0D), clientTextbox({outlineTextRef(0)})}),
          textBox(2002, {textHeader(), textChars(u"First\rSecond\vline\r")}),
          shape({fsp(1, 2003, 0xA00), clientTextbox({textHeader(), textBytes("caf\xE9")})}),
          shape({fsp(20, 2004, 0xA00)}),
          shape({fsp(32, 2005, 0xB00)}),
          shape({fsp(75, 2006, 0xA00), fopt({{0x4104, 1}})}),
          shape({fsp(75, 2007, 0xA10)}),
          groupOf(
              {shape({fsp(0, 2008, 0x201)}), textBox(2009, {textHeader(), textChars(u"inside")})}),
          shape({fsp(1, 2010, 0xA00), placeholderData(0x0B)}),
      })));
  deck.slideListTexts = {{textHeader(0), textChars(u"Title from the list")}};
  auto presentation = read(deck.file());
  ASSERT_TRUE(presentation.ok()) << presentation.error().message;
  ASSERT_EQ(presentation->slides.size(), 1u);
  const auto& shapes = presentation->slides[0].shapes;
  struct Expected {
    std::uint32_t id;
    ShapeKind kind;
    bool hasTextFrame;
    std::u16string text;
  } expected[] = {
      {2001, ShapeKind::Placeholder, true, u"Title from the list"},
      // The last paragraph's mark is implied: a stored one begins an empty paragraph.
      {2002, ShapeKind::TextBox, true, u"First\rSecond\vline\r"},
      {2003, ShapeKind::AutoShape, true, u"caf\u00E9"},
      {2004, ShapeKind::Line, false, u""},
      {2005, ShapeKind::Line, false, u""},
      {2006, ShapeKind::Picture, false, u""},
      {2007, ShapeKind::OleObject, false, u""},
      {2008, ShapeKind::Group, false, u""},
      {2010, ShapeKind::Placeholder, false, u""},
  };
  ASSERT_EQ(shapes.size(), std::size(expected));
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    SCOPED_TRACE(expected[i].id);
    EXPECT_EQ(shapes[i].shapeId, expected[i].id);
    EXPECT_EQ(shapes[i].kind, expected[i].kind);
    EXPECT_EQ(shapes[i].hasTextFrame, expected[i].hasTextFrame);
    EXPECT_EQ(shapes[i].text, expected[i].text);
  }
  EXPECT_EQ(shapes[0].placeholder, PlaceholderType::Title);
  EXPECT_EQ(shapes[8].placeholder, PlaceholderType::NotesSlideImage);
}

TEST(PresentationReader, ShowsFieldsAsPowerPointShowsThem) {
  Deck deck;
  deck.firstSlideNumber = 5;
  deck.documentExtras.push_back(headersFooters(3, 0x20, u"Company footer"));
  auto fields = drawing({
      textBox(3001, {textHeader(), textChars(u"Slide * of many"), slideNumberField(6)}),
      textBox(3002, {textHeader(), textChars(u"On *"), dateTimeField(3, 3)}),
      textBox(3003, {textHeader(), textChars(u"*"), footerField(0)}),
      shape({fsp(1, 3004, 0xA00), placeholderData(0x09)}),
      shape({fsp(1, 3005, 0xA00), placeholderData(0x08)}),
  });
  deck.slides = {slideContainer(0, drawing({})), slideContainer(0, fields)};
  ReadOptions now{2026, 12, 21, 9, 5, 7};
  auto presentation = read(deck.file(), now);
  ASSERT_TRUE(presentation.ok()) << presentation.error().message;
  const auto& shapes = presentation->slides[1].shapes;
  ASSERT_EQ(shapes.size(), 5u);
  EXPECT_EQ(shapes[0].text, u"Slide 6 of many");
  EXPECT_EQ(shapes[1].text, u"On December 21, 2026");
  EXPECT_EQ(shapes[2].text, u"Company footer");
  EXPECT_EQ(shapes[3].text, u"Company footer");
  EXPECT_EQ(shapes[4].text, u"6");
}

// A date is spelled in its text's language (the TextSpecInfoAtom's first run), else in the
// presentation's (its Environment's TextSIExceptionAtom), else in English (United States).
TEST(PresentationReader, SpellsDatesInTheLanguageOfTheirText) {
  auto language = [](std::uint32_t masks, std::initializer_list<ByteVector> fields) {
    ByteVector body = cat({u32(3), u32(masks)});
    for (const auto& f : fields) append(body, f);
    return atom(0x0FAA, body);
  };
  constexpr std::uint32_t kSpelling = 0x1, kLanguage = 0x2;
  auto fields = drawing({
      textBox(3001, {textHeader(), textChars(u"*"), dateTimeField(0, 1),
                     language(kSpelling | kLanguage, {u16(0), u16(0x040C)})}),  // French
      textBox(3002, {textHeader(), textChars(u"*"), dateTimeField(0, 1),
                     language(kSpelling, {u16(0)})}),  // names none
      textBox(3003, {textHeader(), textChars(u"*"), dateTimeField(0, 1)}),
  });
  const ReadOptions now{2026, 12, 21, 9, 5, 7};
  const struct {
    std::vector<ByteVector> extras;
    std::vector<std::u16string> dates;
  } cases[] = {
      {{},
       {u"lundi 21 d\u00E9cembre 2026", u"Monday, December 21, 2026",
        u"Monday, December 21, 2026"}},
      {{container(0x03F2, {atom(0x0FA9, cat({u32(kSpelling | kLanguage), u16(0), u16(0x0407)}))})},
       {u"lundi 21 d\u00E9cembre 2026", u"Montag, 21. Dezember 2026",
        u"Montag, 21. Dezember 2026"}},
  };
  for (const auto& c : cases) {
    Deck deck;
    deck.documentExtras = c.extras;
    deck.slides = {slideContainer(0, fields)};
    auto presentation = read(deck.file(), now);
    ASSERT_TRUE(presentation.ok()) << presentation.error().message;
    const auto& shapes = presentation->slides[0].shapes;
    ASSERT_EQ(shapes.size(), c.dates.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) EXPECT_EQ(shapes[i].text, c.dates[i]) << i;
  }
}

TEST(PresentationReader, ReadsNotesAndHiddenSlides) {
  Deck deck;
  deck.slides = {slideContainer(300, drawing({}), true), slideContainer(0, drawing({}))};
  deck.notes[300] = notesContainer(
      256, drawing({shape({fsp(1, 4001, 0xA00), placeholderData(0x0B)}),
                    shape({fsp(1, 4002, 0xA00), placeholderData(0x0C),
                           clientTextbox({textHeader(2), textChars(u"Speaker notes, page *"),
                                          slideNumberField(20)})})}));
  auto presentation = read(deck.file());
  ASSERT_TRUE(presentation.ok()) << presentation.error().message;
  ASSERT_EQ(presentation->slides.size(), 2u);
  const Slide& first = presentation->slides[0];
  EXPECT_TRUE(first.hidden);
  ASSERT_TRUE(first.hasNotes);
  ASSERT_EQ(first.notesShapes.size(), 2u);
  EXPECT_FALSE(first.notesShapes[0].hasTextFrame);
  EXPECT_EQ(first.notesShapes[1].text, u"Speaker notes, page 1");
  EXPECT_FALSE(presentation->slides[1].hidden);
  EXPECT_FALSE(presentation->slides[1].hasNotes);
}

TEST(PresentationReader, LaysOutTablesWithMergedCells) {
  // Two columns, two rows; the top row is one merged cell. Borders are lines.
  auto cell = [](std::uint32_t id, int l, int t, int r, int b, const char16_t* text) {
    return shape({fsp(1, id, 0xA02), childAnchor(l, t, r, b),
                  clientTextbox({textHeader(), textChars(text)})});
  };
  Deck deck;
  deck.slides = {slideContainer(
      0, drawing({groupOf({shape({fsp(0, 5000, 0x201), fopt({{0x03A0, 1}})}),
                           cell(5001, 0, 0, 200, 50, u"Merged"), cell(5002, 0, 50, 100, 100, u"A"),
                           cell(5003, 100, 50, 200, 100, u"B"), shape({fsp(20, 5004, 0xA02)})})}))};
  auto presentation = read(deck.file());
  ASSERT_TRUE(presentation.ok()) << presentation.error().message;
  const Shape& table = presentation->slides[0].shapes.at(0);
  EXPECT_EQ(table.kind, ShapeKind::Table);
  EXPECT_FALSE(table.hasTextFrame);
  ASSERT_TRUE(table.table);
  EXPECT_EQ(table.table->rows, 2);
  EXPECT_EQ(table.table->columns, 2);
  ASSERT_EQ(table.table->cells.size(), 3u);
  EXPECT_EQ(table.table->cells[0].text, u"Merged");
  EXPECT_EQ(table.table->cells[0].columnSpan, 2);
  EXPECT_EQ(table.table->cells[2].text, u"B");
  EXPECT_EQ(table.table->cells[2].row, 1);
  EXPECT_EQ(table.table->cells[2].column, 1);
}

TEST(PresentationReader, TableColumnsKeepTheirWidthsOnTheSlide) {
  // The cells are placed in the group's coordinates, 300 wide, which the group's anchor
  // stretches over 600 master units of the slide.
  auto cell = [](std::uint32_t id, int l, int r, const char16_t* text) {
    return shape({fsp(1, id, 0xA02), childAnchor(l, 0, r, 50),
                  clientTextbox({textHeader(), textChars(text)})});
  };
  auto tableGroup = [&](const std::vector<ByteVector>& placement) {
    std::vector<ByteVector> own{fsp(0, 5000, 0x201), fopt({{0x03A0, 1}})};
    own.insert(own.end(), placement.begin(), placement.end());
    return groupOf(
        {containerOf(0xF004, own), cell(5001, 0, 100, u"narrow"), cell(5002, 100, 300, u"wide")});
  };
  struct Case {
    const char* name;
    std::vector<ByteVector> placement;
    std::vector<std::int32_t> widths;
  };
  const Case cases[] = {
      {"stretched by the group",
       {groupFrame(0, 0, 300, 50), clientAnchor(1000, 0, 1600, 100)},
       {200, 400}},
      {"in slide units already",
       {groupFrame(0, 0, 300, 50), clientAnchor(0, 0, 300, 50)},
       {100, 200}},
      {"without a frame", {clientAnchor(1000, 0, 1600, 100)}, {100, 200}},
  };
  for (const Case& c : cases) {
    Deck deck;
    deck.slides = {slideContainer(0, drawing({tableGroup(c.placement)}))};
    auto presentation = read(deck.file());
    ASSERT_TRUE(presentation.ok()) << presentation.error().message;
    const Shape& table = presentation->slides[0].shapes.at(0);
    ASSERT_TRUE(table.table) << c.name;
    EXPECT_EQ(table.table->columnWidths, c.widths) << c.name;
  }
}

// Cell anchors come from the file and may be anywhere in the 32-bit range: a grid at its
// ends keeps every row and column, just as one near the origin does.
TEST(PresentationReader, TablesAtTheIntegerLimitsKeepEveryRowAndColumn) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const struct {
    const char* name;
    std::array<std::int32_t, 3> columnLines, rowLines;
  } cases[] = {
      {"near the lowest value", {0, 100, 200}, {kMin, kMin + 100, kMin + 200}},
      {"near the highest value", {kMax - 200, kMax - 100, kMax}, {0, 100, 200}},
      {"spanning the whole range", {kMin, 0, kMax}, {kMin, 0, kMax}},
      {"lines just apart at the ends", {kMin, kMin + 5, kMax}, {kMin, kMax - 5, kMax}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ByteVector> members{shape({fsp(0, 5000, 0x201), fopt({{0x03A0, 1}})})};
    const char16_t* texts[2][2] = {{u"A", u"B"}, {u"C", u"D"}};
    std::uint32_t id = 5001;
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 2; ++column)
        members.push_back(shape({fsp(1, id++, 0xA02),
                                 childAnchor(c.columnLines[column], c.rowLines[row],
                                             c.columnLines[column + 1], c.rowLines[row + 1]),
                                 clientTextbox({textHeader(), textChars(texts[row][column])})}));
    Deck deck;
    deck.slides = {slideContainer(0, drawing({groupOf(members)}))};
    auto presentation = read(deck.file());
    ASSERT_TRUE(presentation.ok()) << presentation.error().message;
    const Shape& table = presentation->slides.at(0).shapes.at(0);
    ASSERT_TRUE(table.table);
    EXPECT_EQ(table.table->rows, 2);
    EXPECT_EQ(table.table->columns, 2);
    ASSERT_EQ(table.table->cells.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      const TableCell& cell = table.table->cells[i];
      EXPECT_EQ(cell.text, texts[i / 2][i % 2]);
      EXPECT_EQ(cell.row, i / 2);
      EXPECT_EQ(cell.column, i % 2);
      EXPECT_EQ(cell.rowSpan, 1);
      EXPECT_EQ(cell.columnSpan, 1);
    }
  }
}

TEST(PresentationReader, KeepsWhatTheRunNeverLooksForGroupsMasterFootersComments) {
  const ByteVector file = allTextDeck();
  auto presentation = read(file);
  ASSERT_TRUE(presentation.ok()) << presentation.error().message;
  ASSERT_EQ(presentation->slides.size(), 2u);
  const Slide& first = presentation->slides[0];

  // Groups keep their members at every depth; a table among them stays a table.
  ASSERT_EQ(first.shapes.size(), 3u);
  const Shape& outer = first.shapes[1];
  EXPECT_EQ(outer.kind, ShapeKind::Group);
  EXPECT_EQ(outer.text, u"");
  ASSERT_EQ(outer.members.size(), 2u);
  EXPECT_EQ(outer.members[0].text, u"Grouped");
  const Shape& inner = outer.members[1];
  EXPECT_EQ(inner.kind, ShapeKind::Group);
  ASSERT_EQ(inner.members.size(), 2u);
  EXPECT_EQ(inner.members[0].text, u"Nested deeper");
  ASSERT_TRUE(inner.members[1].table);
  EXPECT_EQ(inner.members[1].table->columns, 2);
  EXPECT_EQ(inner.members[1].table->cells.at(1).text, u"Cell two");

  // The master's shapes as the first slide shows them; the second slide hides them.
  EXPECT_TRUE(first.displaysMasterShapes);
  ASSERT_EQ(first.masterShapes.size(), 4u);
  EXPECT_EQ(first.masterShapes[1].text, u"Master's own text");
  EXPECT_EQ(first.masterShapes[0].placeholder, PlaceholderType::MasterTitle);
  EXPECT_FALSE(presentation->slides[1].displaysMasterShapes);

  EXPECT_TRUE(first.footers.footerVisible);
  EXPECT_EQ(first.footers.footer, u"Deck footer");
  EXPECT_TRUE(first.footers.slideNumberVisible);
  EXPECT_FALSE(first.footers.dateVisible);

  ASSERT_EQ(first.comments.size(), 1u);
  EXPECT_EQ(first.comments[0].author, u"Ann Reviewer");
  EXPECT_EQ(first.comments[0].authorInitials, u"A");
  EXPECT_EQ(first.comments[0].text, u"Check this figure");
  EXPECT_TRUE(presentation->slides[1].comments.empty());
}

TEST(PresentationReader, GivesSymbolsTheirUnicodeCharactersByTheirRunsFonts) {
  auto presentation = read(symbolDeck());
  ASSERT_TRUE(presentation.ok()) << presentation.error().message;
  ASSERT_EQ(presentation->slides.size(), 1u);
  ASSERT_EQ(presentation->slides[0].shapes.size(), 1u);
  EXPECT_EQ(presentation->slides[0].shapes[0].text, kSymbolDeckShown);
}

TEST(PresentationReader, GroupsNestedBeyondReasonStopWithoutLosingTheRest) {
  // A hostile file may nest groups far deeper than any deck; the reader keeps a bounded
  // depth (a thousand levels, as other readers do) and the shapes after the nest.
  ByteVector nest =
      groupOf({shape({fsp(0, 9000, 0x201)}), textBox(9001, {textHeader(), textChars(u"deep")})});
  for (std::uint32_t level = 0; level < 2000; ++level)
    nest = groupOf({shape({fsp(0, 9100 + level, 0x201)}), nest});
  Deck deck;
  deck.slides = {
      slideContainer(0, drawing({nest, textBox(9999, {textHeader(), textChars(u"after")})}))};
  auto presentation = read(deck.file());
  ASSERT_TRUE(presentation.ok()) << presentation.error().message;
  const auto& shapes = presentation->slides.at(0).shapes;
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[1].text, u"after");
  int depth = 0;
  for (const Shape* s = &shapes[0]; !s->members.empty(); s = &s->members.back()) ++depth;
  EXPECT_LE(depth, 1024);
  EXPECT_GE(depth, 1000);
}

TEST(PresentationReader, WhatGroupsHoldLeavesThePagesOwnTextsWhole) {
  // A group of shapes that all show one long text of the slide list, far more in all than
  // the model's budget allows; the text box after the group shows it too, as it would
  // without the group.
  const std::u16string longText(20000, u'x');
  std::vector<ByteVector> members{shape({fsp(0, 7000, 0x201)})};
  for (std::uint32_t i = 0; i < 200; ++i)
    members.push_back(shape({fsp(202, 7001 + i, 0xA00), clientTextbox({outlineTextRef(0)})}));
  Deck deck;
  deck.slides = {slideContainer(
      0, drawing({groupOf(members),
                  shape({fsp(202, 7999, 0xA00), clientTextbox({outlineTextRef(0)})})}))};
  deck.slideListTexts = {{textHeader(4), textChars(longText)}};
  auto presentation = read(deck.file());
  ASSERT_TRUE(presentation.ok()) << presentation.error().message;
  const auto& shapes = presentation->slides.at(0).shapes;
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[1].text, longText);
  EXPECT_EQ(shapes[0].members.front().text, longText);
  EXPECT_TRUE(shapes[0].members.back().text.empty()) << "the group's budget ran out";
}

TEST(PresentationReader, TheNewestEditWins) {
  Deck deck;
  deck.slides = {
      slideContainer(0, drawing({textBox(6001, {textHeader(), textChars(u"first save")})}))};
  DocumentStream stream = deck.stream();
  stream.put(
      10, slideContainer(0, drawing({textBox(6001, {textHeader(), textChars(u"second save")})})));
  stream.saveEdit(1);
  auto presentation = read(compoundFile(stream.bytes, currentUser(stream.lastEdit)));
  ASSERT_TRUE(presentation.ok()) << presentation.error().message;
  EXPECT_EQ(presentation->slides.at(0).shapes.at(0).text, u"second save");
}

// Overwrites four bytes of a built stream or file.
void put32(ByteVector& bytes, std::size_t at, std::uint32_t value) {
  auto v = u32(value);
  std::copy(v.begin(), v.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// Where a user edit's fields lie, from the offset of its record.
constexpr std::size_t kOffsetLastEdit = 8 + 8;
constexpr std::size_t kOffsetPersistDirectory = 8 + 12;

TEST(PresentationReader, RefusesWhatItCannotRead) {
  Deck deck;
  deck.slides = {slideContainer(0, drawing({textBox(1, {textHeader(), textChars(u"x")})}))};
  DocumentStream stream = deck.stream();

  // A chain that runs in a cycle, and no document record left to recover from.
  DocumentStream cyclic = stream;
  put32(cyclic.bytes, cyclic.lastEdit + kOffsetLastEdit, cyclic.lastEdit);
  const ByteVector documentHeader = {std::byte(0x0F), std::byte(0x00), std::byte(0xE8),
                                     std::byte(0x03)};
  auto document = std::search(cyclic.bytes.begin(), cyclic.bytes.end(), documentHeader.begin(),
                              documentHeader.end());
  ASSERT_NE(document, cyclic.bytes.end());
  (*(document + 2)) = std::byte(0xFF);  // the document container is now of an unknown type

  DocumentStream encrypted = deck.stream();
  encrypted.put(50, container(0x2F14, {}));
  encrypted.saveEdit(1, 50);

  cfb::testing::CompoundFileBuilder other;
  other.addStream(0, u"WordDocument", ByteVector(100));
  // A PowerPoint 2007+ package encrypted with a password: the zip inside is not ours to read.
  cfb::testing::CompoundFileBuilder package;
  package.addStream(0, u"EncryptionInfo", ByteVector(200));
  package.addStream(0, u"EncryptedPackage", ByteVector(5000));
  cfb::testing::CompoundFileBuilder old;
  old.addStream(0, u"PowerPoint Document", ByteVector(100));
  // PowerPoint 95's Current User is only the user's name, after its length; the document
  // stream is not laid out as PowerPoint 95 lays it out.
  old.addStream(0, u"Current User",
                cat({u32(4), {std::byte('t'), std::byte('e'), std::byte('s'), std::byte('t')}}));

  ByteVector zip =
      cat({{std::byte('P'), std::byte('K'), std::byte(3), std::byte(4)}, ByteVector(600)});

  struct Case {
    const char* what;
    ByteVector file;
    Refusal refusal;
    const char* says;
  } cases[] = {
      {"cyclic edit chain and no document",
       compoundFile(cyclic.bytes, currentUser(cyclic.lastEdit)), Refusal::Damaged, "cycle"},
      {"no edit and no directory", compoundFile(ByteVector(300), currentUser(0x7FFFFFFF, 0)),
       Refusal::Damaged, "no user edit"},
      {"encryption session without its encryption information",
       compoundFile(encrypted.bytes, currentUser(encrypted.lastEdit)), Refusal::Damaged,
       "encryption information"},
      {"no PowerPoint stream", other.build(), Refusal::NoPowerPointStream, "PowerPoint Document"},
      {"older than PowerPoint 95", old.build(), Refusal::OldFormat, "older than 95"},
      {"encrypted 2007+ package", package.build(), Refusal::Encrypted, "password"},
      {"zip", zip, Refusal::ZipContainer, "ZIP"},
      {"text", ByteVector(700, std::byte('a')), Refusal::NotCompoundFile, "not a PowerPoint"},
  };
  // The Current User's encryption token is only a hint: a stream that names no encryption
  // session is read as it is.
  EXPECT_TRUE(read(compoundFile(stream.bytes, currentUser(stream.lastEdit, 0xF3D1C4DF))).ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto presentation = read(c.file);
    ASSERT_FALSE(presentation.ok());
    EXPECT_EQ(presentation.error().code, static_cast<int>(c.refusal));
    EXPECT_NE(presentation.error().message.find(c.says), std::string::npos)
        << presentation.error().message;
  }
}

// As PowerPoint's repair does: a broken chain of edits still leaves the persist directories
// and the document in the stream, and the deck is read from the newest of them.
TEST(PresentationReader, RecoversFromABrokenChainOfEdits) {
  Deck deck;
  deck.slides = {
      slideContainer(0, drawing({textBox(6001, {textHeader(), textChars(u"first save")})}))};
  DocumentStream twoSaves = deck.stream();
  const std::uint32_t firstEdit = twoSaves.lastEdit;
  twoSaves.put(
      10, slideContainer(0, drawing({textBox(6001, {textHeader(), textChars(u"second save")})})));
  twoSaves.saveEdit(1);
  const std::uint32_t secondEdit = twoSaves.lastEdit;

  auto damaged = [&](auto damage) {
    DocumentStream copy = twoSaves;
    damage(copy.bytes);
    return compoundFile(copy.bytes, currentUser(secondEdit));
  };
  DocumentStream oneSave = deck.stream();
  ByteVector cut = oneSave.bytes;
  cut.resize(cut.size() - 10);  // into the only edit

  struct Case {
    const char* what;
    ByteVector file;
    std::u16string text;
  } cases[] = {
      {"the newest edit leads to itself",
       damaged([&](ByteVector& b) { put32(b, secondEdit + kOffsetLastEdit, secondEdit); }),
       u"second save"},
      {"the older edit leads back to the newest",
       damaged([&](ByteVector& b) { put32(b, firstEdit + kOffsetLastEdit, secondEdit); }),
       u"second save"},
      {"the newest edit's directory lies past the end",
       damaged([&](ByteVector& b) { put32(b, secondEdit + kOffsetPersistDirectory, 0x00FFFFFF); }),
       u"second save"},
      {"the newest edit's directory is not one",
       damaged([&](ByteVector& b) { put32(b, secondEdit + kOffsetPersistDirectory, firstEdit); }),
       u"second save"},
      {"the only edit is cut short", compoundFile(cut, currentUser(oneSave.lastEdit)),
       u"first save"},
      {"an unreadable Current User and the only edit cut short",
       compoundFile(cut, ByteVector(40, std::byte(0xFF))), u"first save"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto presentation = read(c.file);
    ASSERT_TRUE(presentation.ok()) << presentation.error().message;
    ASSERT_EQ(presentation->slides.size(), 1u);
    EXPECT_EQ(presentation->slides[0].shapes.at(0).text, c.text);
  }
}

// A dual-format file: PowerPoint 95's streams at the root, PowerPoint 97's in a storage.
TEST(PresentationReader, ReadsTheDualFormatsPowerPoint97Document) {
  Deck deck;
  deck.slides = {slideContainer(0, drawing({textBox(1, {textHeader(), textChars(u"97 text")})}))};
  DocumentStream stream = deck.stream();
  auto dualFile = [&](bool with97Document) {
    cfb::testing::CompoundFileBuilder builder;
    builder.addStream(0, u"PowerPoint Document", ByteVector(5000, std::byte(0x5A)));
    builder.addStream(
        0, u"Current User",
        cat({u32(4), {std::byte('t'), std::byte('e'), std::byte('s'), std::byte('t')}}));
    builder.addStream(0, u"PersistentStorage Directory", ByteVector(64));
    std::uint32_t dual = builder.addStorage(0, u"PP97_DUALSTORAGE");
    if (with97Document) {
      builder.addStream(dual, u"PowerPoint Document", stream.bytes);
      builder.addStream(dual, u"Current User", currentUser(stream.lastEdit));
    }
    return builder.build();
  };

  auto presentation = read(dualFile(true));
  ASSERT_TRUE(presentation.ok()) << presentation.error().message;
  ASSERT_EQ(presentation->slides.size(), 1u);
  EXPECT_EQ(presentation->slides[0].shapes.at(0).text, u"97 text");

  // Without the PowerPoint 97 document, the file is what its root says it is.
  auto old = read(dualFile(false));
  ASSERT_FALSE(old.ok());
  EXPECT_EQ(old.error().code, static_cast<int>(Refusal::OldFormat));
}

TEST(PresentationReader, ReadsWhatIsSoundAroundLocalDamage) {
  ByteVector lost = textBox(7001, {textHeader(), textChars(u"lost")});
  ByteVector broken =
      slideContainer(0, drawing({textBox(7000, {textHeader(), textChars(u"before")}), lost,
                                 textBox(7003, {textHeader(), textChars(u"after")})}));
  // The middle shape claims far more bytes than its drawing holds, and the slide list
  // holds a record cut short after the first slide's entry.
  auto at = std::search(broken.begin(), broken.end(), lost.begin(), lost.end()) - broken.begin();
  auto huge = u32(0x00FFFFFF);
  std::copy(huge.begin(), huge.end(), broken.begin() + at + 4);
  Deck deck;
  deck.slides = {broken,
                 slideContainer(0, drawing({textBox(7002, {textHeader(), textChars(u"kept")})}))};
  deck.slideListTexts = {{textHeader(), ByteVector{std::byte(0xA0), std::byte(0x0F)}}};
  auto presentation = read(deck.file());
  ASSERT_TRUE(presentation.ok()) << presentation.error().message;
  ASSERT_EQ(presentation->slides.size(), 2u);
  ASSERT_EQ(presentation->slides[0].shapes.size(), 2u);
  EXPECT_EQ(presentation->slides[0].shapes[0].text, u"before");
  EXPECT_EQ(presentation->slides[0].shapes[1].text, u"after");
  EXPECT_EQ(presentation->slides[1].shapes.at(0).text, u"kept");
}

TEST(PresentationReader, AHostileFileCannotMultiplyItsText) {
  // Two thousand placeholders all showing one long slide-list text, and the slide listed
  // five hundred times over: read naively, forty million characters.
  std::vector<ByteVector> shapes;
  for (std::uint32_t i = 0; i < 2000; ++i)
    shapes.push_back(shape(
        {fsp(1, 9000 + i, 0xA00), placeholderData(0x0E), clientTextbox({outlineTextRef(0)})}));
  Deck deck;
  deck.slides = {slideContainer(0, drawing(shapes))};
  DocumentStream stream = deck.stream();
  std::vector<ByteVector> list{slidePersist(10, 256), textHeader(),
                               textChars(std::u16string(20000, u'x'))};
  for (int i = 1; i < 500; ++i) list.push_back(slidePersist(10, 256));
  stream.put(1, container(0x03E8, {documentAtom(1), containerOf(0x0FF0, list, 0)}));
  stream.saveEdit(1);
  ByteVector file = compoundFile(stream.bytes, currentUser(stream.lastEdit));
  auto presentation = read(file);
  ASSERT_TRUE(presentation.ok()) << presentation.error().message;
  EXPECT_EQ(presentation->slides.size(), 500u);
  std::size_t characters = 0, shapeCount = 0;
  for (const Slide& slide : presentation->slides) {
    shapeCount += slide.shapes.size();
    for (const Shape& s : slide.shapes) characters += s.text.size();
  }
  EXPECT_EQ(shapeCount, 2000u);
  EXPECT_GT(characters, 20000u);
  EXPECT_LT(characters, 10 * file.size());

  // One text of fifty thousand footer fields, each showing a 20000-character footer.
  std::vector<ByteVector> textbox{textHeader(), textChars(std::u16string(50000, u'*'))};
  for (int i = 0; i < 50000; ++i) textbox.push_back(footerField(i));
  Deck fields;
  fields.documentExtras.push_back(headersFooters(3, 0x20, std::u16string(20000, u'f')));
  fields.slides = {
      slideContainer(0, drawing({shape({fsp(202, 1, 0xA00), containerOf(0xF00D, textbox)})}))};
  ByteVector fieldFile = fields.file();
  auto shown = read(fieldFile);
  ASSERT_TRUE(shown.ok()) << shown.error().message;
  const std::u16string& text = shown->slides.at(0).shapes.at(0).text;
  EXPECT_GT(text.size(), 50000u);
  EXPECT_LT(text.size(), 10 * fieldFile.size());
}

}  // namespace
}  // namespace plexidune::formats::ppt

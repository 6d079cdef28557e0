// The 2007+ reader on packages built for each rule: the model it fills must be the one the
// 97-2003 reader fills for the same deck.
#include "formats/pptx/presentation_reader.h"

#include <gtest/gtest.h>

#include "package_builder.h"

using namespace plexidune::testing;
namespace ppt = plexidune::formats::ppt;
namespace pptx = plexidune::formats::pptx;
using ppt::PlaceholderType;
using ppt::ShapeKind;

namespace {

ppt::Presentation read(const Deck& deck, ppt::ReadOptions options = {}) {
  const std::vector<std::byte> bytes = deck.bytes();
  auto result =
      pptx::readPresentation(plexidune::formats::Bytes(bytes.data(), bytes.size()), options);
  EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().message);
  return result.ok() ? std::move(result).value() : ppt::Presentation{};
}

}  // namespace

TEST(PptxReader, SlidesComeInTheOrderOfTheSlideListNotOfTheirPartNames) {
  Deck deck;
  deck.slides = {slideXml(textShape(2, paragraph("first part"))),
                 slideXml(textShape(2, paragraph("second part")))};
  auto entries = deck.entries();
  // The slide list names slide2.xml first.
  for (auto& e : entries)
    if (e.name == "ppt/_rels/presentation.xml.rels")
      e.bytes =
          relationshipsOf({{"slide", "slides/slide2.xml"}, {"slide", "/ppt/slides/slide1.xml"}});
  const auto bytes = zipOf(entries);
  auto model = pptx::readPresentation(plexidune::formats::Bytes(bytes.data(), bytes.size()));
  ASSERT_TRUE(model.ok()) << model.error().message;
  ASSERT_EQ(model->slides.size(), 2u);
  EXPECT_EQ(model->slides[0].shapes.at(0).text, u"second part");
  EXPECT_EQ(model->slides[1].shapes.at(0).text, u"first part");
}

TEST(PptxReader, TextGivesParagraphsLineBreaksAndFieldsAsTextRangeDoes) {
  Deck deck;
  deck.slides = {slideXml(
      textShape(2,
                "<a:p><a:r><a:t>one </a:t></a:r><a:r><a:t>run</a:t></a:r><a:br/><a:r><a:t>after "
                "break</a:t></a:r></a:p><a:p/><a:p><a:r><a:t>&lt;&amp;&gt; &#x263A;</a:t></a:r>"
                "<a:r><a:t> </a:t></a:r><a:fld type=\"slidenum\"><a:t>&#8249;#&#8250;</a:t></a:fld>"
                "<a:fld type=\"datetime1\"><a:t>1/1/2000</a:t></a:fld>"
                "<a:fld type=\"other\"><a:t>kept</a:t></a:fld></a:p>"))};
  ppt::ReadOptions now;
  now.year = 2026, now.month = 12, now.day = 21;
  auto model = read(deck, now);
  ASSERT_EQ(model.slides.size(), 1u);
  const auto& shape = model.slides[0].shapes.at(0);
  EXPECT_EQ(shape.kind, ShapeKind::AutoShape);
  EXPECT_TRUE(shape.hasTextFrame);
  EXPECT_EQ(shape.text, u"one run\vafter break\r\r<&> \u263A 112/21/2026kept");
}

TEST(PptxReader, PlaceholdersTakeTheirKindFromTheLayoutByIndex) {
  Deck deck;
  deck.layout = slideXml(textShape(2, "", "<p:ph type=\"title\"/>") +
                             textShape(3, "", "<p:ph type=\"body\" idx=\"1\"/>") +
                             textShape(4, "", "<p:ph idx=\"2\" orient=\"vert\"/>") +
                             textShape(5, paragraph("layout text"), ""),
                         "", "sldLayout");
  deck.slides = {slideXml(
      textShape(2, paragraph("T"), "<p:ph type=\"title\"/>") +
      textShape(3, paragraph("B"), "<p:ph idx=\"1\"/>") +
      textShape(4, paragraph("V"), "<p:ph idx=\"2\"/>") +
      textShape(5, paragraph("O"), "<p:ph idx=\"9\"/>") +
      textShape(6, paragraph("F"), "<p:ph type=\"ftr\" idx=\"11\"/>") +
      textShape(7, "<a:p><a:fld type=\"slidenum\"><a:t>x</a:t></a:fld></a:p>",
                "<p:ph type=\"sldNum\" idx=\"12\"/>") +
      "<p:sp><p:nvSpPr><p:cNvPr id=\"8\" name=\"t\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr>"
      "<p:txBody>" +
      paragraph("box") + "</p:txBody></p:sp>")};
  auto model = read(deck);
  ASSERT_EQ(model.slides.size(), 1u);
  const auto& shapes = model.slides[0].shapes;
  ASSERT_EQ(shapes.size(), 7u);
  const std::vector<PlaceholderType> expected = {
      PlaceholderType::Title,  PlaceholderType::Body,         PlaceholderType::VerticalObject,
      PlaceholderType::Object, PlaceholderType::MasterFooter, PlaceholderType::MasterSlideNumber};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(shapes[i].kind, ShapeKind::Placeholder) << i;
    EXPECT_EQ(shapes[i].placeholder, expected[i]) << i;
  }
  EXPECT_EQ(shapes[5].text, u"1");
  EXPECT_EQ(shapes[6].kind, ShapeKind::TextBox);
  // The slide has footer and number places of its own: those are what it shows.
  EXPECT_TRUE(model.slides[0].footers.footerVisible);
  EXPECT_EQ(model.slides[0].footers.footer, u"F");
  EXPECT_TRUE(model.slides[0].footers.slideNumberVisible);
  EXPECT_FALSE(model.slides[0].footers.dateVisible);
  // Behind the slide: the layout's shapes (the master has none here).
  ASSERT_EQ(model.slides[0].masterShapes.size(), 4u);
  EXPECT_EQ(model.slides[0].masterShapes[3].text, u"layout text");
}

TEST(PptxReader, TablesKeepTheirSpansMergesAndColumnWidths) {
  auto tc = [](const std::string& attributes, const std::string& text) {
    return "<a:tc" + attributes + "><a:txBody><a:bodyPr/>" + paragraph(text) + "</a:txBody></a:tc>";
  };
  Deck deck;
  deck.slides = {slideXml(
      "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"4\" name=\"Table\"/>"
      "<p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><a:graphic><a:graphicData "
      "uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\"><a:tbl><a:tblGrid>"
      "<a:gridCol w=\"914400\"/><a:gridCol w=\"1828800\"/><a:gridCol w=\"457200\"/></a:tblGrid>"
      "<a:tr h=\"1\">" +
      tc(" gridSpan=\"2\"", "wide") + tc(" hMerge=\"1\"", "") + tc(" rowSpan=\"2\"", "tall") +
      "</a:tr><a:tr h=\"1\">" + tc("", "a\vb") + tc("", "c") + tc(" vMerge=\"1\"", "") +
      "</a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame>")};
  auto model = read(deck);
  ASSERT_EQ(model.slides.size(), 1u);
  const auto& shape = model.slides[0].shapes.at(0);
  EXPECT_EQ(shape.kind, ShapeKind::Table);
  EXPECT_FALSE(shape.hasTextFrame);
  ASSERT_TRUE(shape.table);
  const ppt::Table& t = *shape.table;
  EXPECT_EQ(t.rows, 2);
  EXPECT_EQ(t.columns, 3);
  EXPECT_EQ(t.columnWidths, (std::vector<std::int32_t>{576, 1152, 288}));
  ASSERT_EQ(t.cells.size(), 4u);
  EXPECT_EQ(t.cells[0].text, u"wide");
  EXPECT_EQ(t.cells[0].columnSpan, 2);
  EXPECT_EQ(t.cells[1].column, 2);
  EXPECT_EQ(t.cells[1].rowSpan, 2);
  EXPECT_EQ(t.cells[2].row, 1);
  EXPECT_EQ(t.cells[3].text, u"c");
  EXPECT_EQ(t.cells[3].column, 1);
}

TEST(PptxReader, GroupsNotesCommentsAndHiddenSlides) {
  Deck deck;
  deck.slides = {slideXml(
      "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"9\" name=\"g\"/><p:cNvGrpSpPr/><p:nvPr/>"
      "</p:nvGrpSpPr><p:grpSpPr/>" +
          textShape(10, paragraph("inside")) +
          "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"11\" name=\"h\"/><p:cNvGrpSpPr/><p:nvPr/>"
          "</p:nvGrpSpPr>" +
          textShape(12, paragraph("deeper")) +
          "</p:grpSp></p:grpSp>"
          "<p:pic><p:nvPicPr><p:cNvPr id=\"13\" name=\"p\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>"
          "</p:pic><p:cxnSp><p:nvCxnSpPr><p:cNvPr id=\"14\" name=\"l\"/><p:cNvCxnSpPr/>"
          "<p:nvPr/></p:nvCxnSpPr></p:cxnSp>",
      " show=\"0\" showMasterSp=\"0\"")};
  deck.slideRelationships = {{{"notesSlide", "../notesSlides/notesSlide1.xml"},
                              {"comments", "../comments/comment1.xml"},
                              {"http://schemas.microsoft.com/office/2018/10/relationships/comments",
                               "../comments/modernComment_1.xml"}}};
  deck.presentationRelationships = {
      {"commentAuthors", "commentAuthors.xml"},
      {"http://schemas.microsoft.com/office/2018/10/relationships/authors", "authors.xml"}};
  deck.extra = {
      {"ppt/notesSlides/notesSlide1.xml",
       slideXml(textShape(2, "", "<p:ph type=\"sldImg\"/>") +
                    textShape(3, paragraph("the notes"), "<p:ph type=\"body\" idx=\"1\"/>"),
                "", "notes")},
      {"ppt/commentAuthors.xml",
       "<p:cmAuthorLst " + std::string(kPresentationNamespaces) +
           "><p:cmAuthor id=\"0\" name=\"Ann Old\" initials=\"AO\"/></p:cmAuthorLst>"},
      {"ppt/authors.xml",
       "<p188:authorLst xmlns:p188=\"http://schemas.microsoft.com/office/powerpoint/2018/8/main\">"
       "<p188:author id=\"{A1}\" name=\"Bo New\" initials=\"BN\"/></p188:authorLst>"},
      {"ppt/comments/comment1.xml",
       "<p:cmLst " + std::string(kPresentationNamespaces) +
           "><p:cm authorId=\"0\" idx=\"1\"><p:text>legacy remark</p:text></p:cm></p:cmLst>"},
      {"ppt/comments/modernComment_1.xml",
       "<p188:cmLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
       "xmlns:p188=\"http://schemas.microsoft.com/office/powerpoint/2018/8/main\">"
       "<p188:cm id=\"{C1}\" authorId=\"{A1}\"><p188:replyLst><p188:reply id=\"{R}\" "
       "authorId=\"{A1}\"><p188:txBody>" +
           paragraph("a reply") +
           "</p188:txBody></p188:reply>"
           "</p188:replyLst><p188:txBody><a:bodyPr/>" +
           paragraph("threaded") + paragraph("remark") + "</p188:txBody></p188:cm></p188:cmLst>"}};
  auto model = read(deck);
  ASSERT_EQ(model.slides.size(), 1u);
  const ppt::Slide& slide = model.slides[0];
  EXPECT_TRUE(slide.hidden);
  EXPECT_FALSE(slide.displaysMasterShapes);
  ASSERT_EQ(slide.shapes.size(), 3u);
  EXPECT_EQ(slide.shapes[0].kind, ShapeKind::Group);
  ASSERT_EQ(slide.shapes[0].members.size(), 2u);
  EXPECT_EQ(slide.shapes[0].members[0].text, u"inside");
  EXPECT_EQ(slide.shapes[0].members[1].members.at(0).text, u"deeper");
  EXPECT_EQ(slide.shapes[1].kind, ShapeKind::Picture);
  EXPECT_EQ(slide.shapes[2].kind, ShapeKind::Line);
  EXPECT_TRUE(slide.hasNotes);
  ASSERT_EQ(slide.notesShapes.size(), 2u);
  EXPECT_EQ(slide.notesShapes[0].placeholder, PlaceholderType::NotesSlideImage);
  EXPECT_FALSE(slide.notesShapes[0].hasTextFrame);
  EXPECT_EQ(slide.notesShapes[1].placeholder, PlaceholderType::NotesBody);
  EXPECT_EQ(slide.notesShapes[1].text, u"the notes");
  ASSERT_EQ(slide.comments.size(), 2u);
  EXPECT_EQ(slide.comments[0].author, u"Ann Old");
  EXPECT_EQ(slide.comments[0].authorInitials, u"AO");
  EXPECT_EQ(slide.comments[0].text, u"legacy remark");
  EXPECT_EQ(slide.comments[1].author, u"Bo New");
  EXPECT_EQ(slide.comments[1].text, u"threaded\rremark");
}

TEST(PptxReader, MasterShapesShowUnlessTheLayoutHidesThem) {
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "layout hides the master's shapes" : "layout shows them");
    Deck deck;
    deck.master = slideXml(textShape(2, paragraph("logo")) +
                               textShape(3, paragraph("Click to edit"), "<p:ph type=\"title\"/>"),
                           "", "sldMaster");
    deck.layout =
        slideXml(textShape(4, paragraph("band")), hidden ? " showMasterSp=\"0\"" : "", "sldLayout");
    deck.slides = {slideXml("")};
    auto model = read(deck);
    ASSERT_EQ(model.slides.size(), 1u);
    std::vector<std::u16string> texts;
    for (const auto& shape : model.slides[0].masterShapes) texts.push_back(shape.text);
    const std::vector<std::u16string> expected =
        hidden ? std::vector<std::u16string>{u"band"}
               : std::vector<std::u16string>{u"logo", u"Click to edit", u"band"};
    EXPECT_EQ(texts, expected);
  }
}

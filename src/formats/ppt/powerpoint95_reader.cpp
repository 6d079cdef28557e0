// A PowerPoint 95 document is one tree of records: the document holds lists of pages, each
// slide holds its own notes page, and each page its shapes with their text inside them
// (there is no edit chain, persist directory or slide list to follow). The text is in the
// system's ANSI code page, Windows-1252 on the systems PowerPoint 95 ran on.
#include "formats/ppt/powerpoint95_reader.h"

#include <array>
#include <string>

#include "formats/ppt/powerpoint95_record.h"
#include "formats/ppt/presentation_reader.h"

namespace plexidune::formats::ppt {

namespace {

// The record types the reader looks at.
namespace rt95 {
constexpr std::uint32_t File = 3;  // the stream's outermost container
constexpr std::uint32_t Document = 1000;
constexpr std::uint32_t Slide = 1006;
constexpr std::uint32_t Notes = 1008;
constexpr std::uint32_t MainMaster = 1016;
constexpr std::uint32_t List = 2000;  // pages, or the members of a group
constexpr std::uint32_t Data = 2030;
constexpr std::uint32_t ShapeList = 3000;
constexpr std::uint32_t Group = 3001;
constexpr std::uint32_t Shape = 3008;
constexpr std::uint32_t PlaceholderShape = 3010;
constexpr std::uint32_t PlaceholderAtom = 3011;
constexpr std::uint32_t Line = 3014;
constexpr std::uint32_t Freeform = 3016;
constexpr std::uint32_t Text = 4001;
constexpr std::uint32_t TextBody = 4002;
constexpr std::uint32_t ObjectRef = 4014;
constexpr std::uint32_t TextContent = 4064;
constexpr std::uint32_t PictureRef = 4053;
constexpr std::uint32_t SlideImageRef = 4054;
}  // namespace rt95

Error refuse(Refusal why, std::string message) {
  return fail(std::move(message), static_cast<int>(why));
}

// Windows-1252's characters 0x80-0x9F; the five it leaves undefined map to the C1 controls
// of the same number, as Windows maps them.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::u16string fromAnsi(Bytes bytes) {
  std::u16string text;
  text.resize(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = std::to_integer<unsigned>(bytes[i]);
    text[i] = c >= 0x80 && c < 0xA0 ? kHighControls[c - 0x80] : static_cast<char16_t>(c);
  }
  return text;
}

// PowerPoint 95 numbers its placeholders otherwise than PowerPoint 97 does; each is given
// the role PowerPoint 97 knows it by. A number it does not know is an object placeholder.
PlaceholderType placeholderType(std::uint8_t number) {
  switch (number) {
    case 0x01:
      return PlaceholderType::MasterTitle;
    case 0x02:
      return PlaceholderType::MasterBody;
    case 0x03:
      return PlaceholderType::MasterCenterTitle;
    case 0x04:
      return PlaceholderType::MasterNotesSlideImage;
    case 0x05:
      return PlaceholderType::MasterNotesBody;
    case 0x06:
      return PlaceholderType::MasterFooter;
    case 0x07:
      return PlaceholderType::MasterDate;
    case 0x08:
      return PlaceholderType::MasterSlideNumber;
    case 0x09:
      return PlaceholderType::MasterHeader;
    case 0x0A:
      return PlaceholderType::MasterSubTitle;
    case 0x0C:
      return PlaceholderType::Title;
    case 0x0D:
      return PlaceholderType::Body;
    case 0x0E:
      return PlaceholderType::NotesBody;
    case 0x0F:
      return PlaceholderType::CenterTitle;
    case 0x10:
      return PlaceholderType::SubTitle;
    case 0x13:
      return PlaceholderType::NotesSlideImage;
    default:
      return PlaceholderType::Object;
  }
}

// The text of a shape's text record: the data atom that stands directly in its content,
// beside the atoms and containers of its character and paragraph runs.
std::u16string shapeText(Bytes text) {
  Record95Reader bodies(text);
  while (auto body = bodies.next()) {
    if (body->type != rt95::TextBody) continue;
    auto content = findChild95(body->body, rt95::TextContent);
    if (!content) continue;
    auto chars = findChild95(content->body, rt95::Data);
    if (chars) return fromAnsi(chars->body);
  }
  return {};
}

// Groups are followed this deep, as in PowerPoint 97 decks: deeper than anyone draws, and
// shallow enough for the stack.
constexpr int kMaxGroupDepth = 1024;

class PageReader {
 public:
  std::vector<Shape> readShapes(Bytes list, int depth);

 private:
  Shape readShape(const Record95& record, int depth);
  // PowerPoint numbers a page's shapes from 2, the page itself being 1.
  std::uint32_t nextId_ = 2;
};

std::vector<Shape> PageReader::readShapes(Bytes list, int depth) {
  std::vector<Shape> shapes;
  Record95Reader reader(list);
  while (auto record = reader.next()) {
    switch (record->type) {
      case rt95::Shape:
      case rt95::PlaceholderShape:
      case rt95::Line:
      case rt95::Freeform:
      case rt95::Group:
        shapes.push_back(readShape(*record, depth));
        break;
      default:
        break;  // the list's count, and records the reader does not know
    }
  }
  return shapes;
}

Shape PageReader::readShape(const Record95& record, int depth) {
  Shape shape;
  shape.shapeId = nextId_++;
  std::optional<std::uint8_t> placeholder;
  std::optional<Bytes> text;
  std::optional<Bytes> members;
  bool object = false, picture = false, slideImage = false;
  Record95Reader reader(record.body);
  while (auto child = reader.next()) {
    switch (child->type) {
      case rt95::PlaceholderAtom:
        if (auto number = ByteCursor(child->body).u8()) placeholder = *number;
        break;
      case rt95::Text:
        if (!text) text = child->body;
        break;
      case rt95::ObjectRef:
        object = true;
        picture = picture || findChild95(child->body, rt95::PictureRef).has_value();
        slideImage = slideImage || findChild95(child->body, rt95::SlideImageRef).has_value();
        break;
      case rt95::List:
        if (!members) members = child->body;
        break;
      default:
        break;
    }
  }

  if (record.type == rt95::Group) {
    shape.kind = ShapeKind::Group;
    if (members && depth < kMaxGroupDepth) shape.members = readShapes(*members, depth + 1);
    return shape;
  }
  if (record.type == rt95::PlaceholderShape || placeholder) {
    shape.kind = ShapeKind::Placeholder;
    shape.placeholder = placeholderType(placeholder.value_or(0));
    // A placeholder that shows a slide image, a picture or an object has no text of its own.
    shape.hasTextFrame = !object && *shape.placeholder != PlaceholderType::NotesSlideImage &&
                         *shape.placeholder != PlaceholderType::MasterNotesSlideImage;
  } else if (record.type == rt95::Line) {
    shape.kind = ShapeKind::Line;
  } else if (slideImage || picture) {
    shape.kind = ShapeKind::Picture;
  } else if (object) {
    shape.kind = ShapeKind::OleObject;
  } else {
    // Drawn shapes and freeforms, with or without text, can all take text, as autoshapes.
    shape.kind = ShapeKind::AutoShape;
    shape.hasTextFrame = true;
  }
  if (shape.hasTextFrame && text) shape.text = shapeText(*text);
  return shape;
}

// A slide and the notes page it holds.
Slide readSlide(Bytes slideBody) {
  Slide slide;
  PageReader page;
  Record95Reader reader(slideBody);
  bool haveShapes = false;
  while (auto record = reader.next()) {
    if (record->type == rt95::ShapeList && !haveShapes) {
      haveShapes = true;
      slide.shapes = page.readShapes(record->body, 1);
    } else if (record->type == rt95::Notes && !slide.hasNotes) {
      slide.hasNotes = true;
      PageReader notesPage;
      if (auto shapes = findChild95(record->body, rt95::ShapeList))
        slide.notesShapes = notesPage.readShapes(shapes->body, 1);
    }
  }
  return slide;
}

// The document: in the stream's outermost container, or (in a file another program wrote)
// at the top of the stream itself.
std::optional<Record95> findDocument(Bytes stream) {
  Record95Reader reader(stream);
  while (auto record = reader.next()) {
    if (record->type == rt95::Document) return record;
    if (record->type == rt95::File)
      if (auto document = findChild95(record->body, rt95::Document)) return document;
  }
  return std::nullopt;
}

// A list of pages holds slides when it holds no main master (the list of masters holds the
// title master, a slide, beside the main master).
bool isSlideList(Bytes list) {
  bool slides = false;
  Record95Reader reader(list);
  while (auto record = reader.next()) {
    if (record->type == rt95::MainMaster) return false;
    slides = slides || record->type == rt95::Slide;
  }
  return slides;
}

}  // namespace

Result<Presentation> readPowerPoint95(Bytes document) {
  {
    Record95Reader reader(document);
    auto first = reader.next();
    if (!first || (first->type != rt95::File && first->type != rt95::Document))
      return refuse(Refusal::OldFormat, "this is a presentation of a PowerPoint older than 95");
  }
  auto found = findDocument(document);
  if (!found)
    return refuse(Refusal::Damaged,
                  "the file is damaged: its PowerPoint 95 document record is missing");

  Presentation presentation;
  Record95Reader reader(found->body);
  while (auto record = reader.next()) {
    if (record->type != rt95::List || !isSlideList(record->body)) continue;
    Record95Reader pages(record->body);
    while (auto page = pages.next())
      if (page->type == rt95::Slide) presentation.slides.push_back(readSlide(page->body));
    break;
  }
  return presentation;
}

}  // namespace plexidune::formats::ppt

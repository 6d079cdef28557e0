// The Office drawing inside a slide: a patriarch group whose children are the slide's
// shapes. Only tables are looked into; any other group is one shape.
#include "formats/ppt/drawing_reader.h"

#include <algorithm>
#include <optional>

#include "formats/ppt/record_types.h"
#include "formats/ppt/shape_properties.h"
#include "formats/ppt/table_layout.h"

namespace plexidune::formats::ppt {

namespace {

// Shape types, as the drawing numbers them.
constexpr std::uint16_t kLine = 20;
constexpr std::uint16_t kPictureFrame = 75;
constexpr std::uint16_t kTextBox = 202;
constexpr std::uint16_t kFirstConnector = 32;  // straight, bent and curved connectors
constexpr std::uint16_t kLastConnector = 40;

// Flags of the shape record.
constexpr std::uint32_t kGroupFlag = 0x001;
constexpr std::uint32_t kOleShapeFlag = 0x010;
constexpr std::uint32_t kConnectorFlag = 0x100;

struct Rect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The parts of one SpContainer the model needs.
struct ShapeParts {
  std::uint16_t shapeType = 0;
  std::uint32_t shapeId = 0;
  std::uint32_t flags = 0;
  ShapeProperties properties;
  std::optional<std::uint8_t> placeholder;
  bool hasObjectRef = false;
  std::optional<Record> textbox;
  std::optional<Rect> anchor;
  std::optional<Rect> groupFrame;  // a group's: the coordinates its members' anchors use
};

std::optional<Rect> readAnchor(const Record& record) {
  ByteCursor cursor(record.body);
  Rect rect;
  if (record.type == rt::ChildAnchor || record.body.size() >= 16) {
    auto a = cursor.i32(), b = cursor.i32(), c = cursor.i32(), d = cursor.i32();
    if (!a || !b || !c || !d) return std::nullopt;
    if (record.type == rt::ChildAnchor)
      rect = {*a, *b, *c, *d};  // left, top, right, bottom
    else
      rect = {*b, *a, *c, *d};  // top, left, right, bottom
    return rect;
  }
  auto top = cursor.i16(), left = cursor.i16(), right = cursor.i16(), bottom = cursor.i16();
  if (!top || !left || !right || !bottom) return std::nullopt;
  return Rect{*left, *top, *right, *bottom};
}

ShapeParts readParts(Bytes spContainer) {
  ShapeParts parts;
  std::optional<Rect> clientAnchor;
  RecordReader reader(spContainer);
  while (auto record = reader.next()) {
    switch (record->type) {
      case rt::Fsp: {
        ByteCursor cursor(record->body);
        parts.shapeType = record->instance;
        parts.shapeId = cursor.u32().value_or(0);
        parts.flags = cursor.u32().value_or(0);
        break;
      }
      case rt::Fopt:
      case rt::SecondaryFopt:
      case rt::TertiaryFopt:
        parts.properties.add(*record);
        break;
      case rt::ChildAnchor:
        parts.anchor = readAnchor(*record);
        break;
      case rt::Fspgr: {
        ByteCursor cursor(record->body);
        auto left = cursor.i32(), top = cursor.i32(), right = cursor.i32(), bottom = cursor.i32();
        if (left && top && right && bottom) parts.groupFrame = Rect{*left, *top, *right, *bottom};
        break;
      }
      case rt::ClientAnchor:
        clientAnchor = readAnchor(*record);
        break;
      case rt::ClientData: {
        RecordReader data(record->body);
        while (auto atom = data.next()) {
          if (atom->type == rt::PlaceholderAtom) {
            ByteCursor cursor(atom->body);
            cursor.skip(4);  // position
            if (auto type = cursor.u8(); type && *type != 0) parts.placeholder = *type;
          } else if (atom->type == rt::RoundTripHFPlaceholder12Atom && !parts.placeholder) {
            ByteCursor cursor(atom->body);
            if (auto type = cursor.u8(); type && *type != 0) parts.placeholder = *type;
          } else if (atom->type == rt::ExObjRefAtom) {
            parts.hasObjectRef = true;
          }
        }
        break;
      }
      case rt::ClientTextbox:
        parts.textbox = *record;
        break;
      default:
        break;
    }
  }
  if (!parts.anchor) parts.anchor = clientAnchor;
  return parts;
}

bool isLine(const ShapeParts& parts) {
  return (parts.flags & kConnectorFlag) || parts.shapeType == kLine ||
         (parts.shapeType >= kFirstConnector && parts.shapeType <= kLastConnector);
}

bool isPicture(const ShapeParts& parts) {
  return parts.shapeType == kPictureFrame || parts.properties.find(property::Pib).has_value();
}

bool isOle(const ShapeParts& parts) { return (parts.flags & kOleShapeFlag) || parts.hasObjectRef; }

bool takeFromBudget(const DrawingContext& context, std::size_t characters) {
  return !context.fields.budget || context.fields.budget->take(characters);
}

std::u16string shapeText(const ShapeParts& parts, const DrawingContext& context) {
  if (!parts.textbox) return {};
  TextBlockCollector collector(context.fields.fonts);
  RecordReader reader(parts.textbox->body);
  while (auto record = reader.next()) {
    if (record->type == rt::OutlineTextRefAtom) {
      // The text lives in the slide list; the index counts the texts of this page there.
      ByteCursor cursor(record->body);
      auto index = cursor.i32();
      if (!index || *index < 0 || !context.outlineTexts ||
          static_cast<std::size_t>(*index) >= context.outlineTexts->size())
        return {};
      // Many shapes may point at one text: each copy is paid for before it is made.
      const TextBlock& block = (*context.outlineTexts)[*index];
      if (!takeFromBudget(context, block.stored.size())) return {};
      return showText(block, context.fields);
    }
    collector.add(*record);
  }
  if (collector.blocks().empty()) return {};
  // The shape's own text is stored once in the file; it counts all the same.
  TextBlock& block = collector.blocks().front();
  if (!takeFromBudget(context, block.stored.size())) return {};
  return showText(std::move(block), context.fields);
}

// An empty header, footer, date or slide-number placeholder shows what the presentation's
// header and footer settings put there.
std::u16string headerFooterText(PlaceholderType type, const DrawingContext& context) {
  const HeadersFooters* hf = context.fields.headersFooters;
  switch (type) {
    case PlaceholderType::MasterSlideNumber: {
      std::string digits = std::to_string(context.fields.slideNumber);
      return std::u16string(digits.begin(), digits.end());
    }
    case PlaceholderType::MasterDate:
      return dateFieldText(context.fields);
    case PlaceholderType::MasterFooter:
      if (!hf || !takeFromBudget(context, hf->footer.size())) return {};
      return hf->footer;
    case PlaceholderType::MasterHeader:
      if (!hf || !takeFromBudget(context, hf->header.size())) return {};
      return hf->header;
    default:
      return {};
  }
}

Shape shapeFrom(const ShapeParts& parts, const DrawingContext& context) {
  Shape shape;
  shape.shapeId = parts.shapeId;
  if (parts.placeholder) {
    shape.kind = ShapeKind::Placeholder;
    shape.placeholder = static_cast<PlaceholderType>(*parts.placeholder);
    PlaceholderType type = *shape.placeholder;
    // A placeholder that holds a picture or an object, or shows a slide image, has no
    // text of its own.
    bool imageOnly =
        type == PlaceholderType::NotesSlideImage || type == PlaceholderType::MasterNotesSlideImage;
    shape.hasTextFrame = !imageOnly && !isOle(parts) && parts.shapeType != kPictureFrame;
  } else if (parts.flags & kGroupFlag) {
    shape.kind = ShapeKind::Group;
  } else if (isLine(parts)) {
    shape.kind = ShapeKind::Line;
  } else if (isOle(parts)) {
    shape.kind = ShapeKind::OleObject;
  } else if (isPicture(parts)) {
    shape.kind = ShapeKind::Picture;
  } else if (parts.shapeType == kTextBox) {
    shape.kind = ShapeKind::TextBox;
    shape.hasTextFrame = true;
  } else {
    shape.kind = ShapeKind::AutoShape;
    shape.hasTextFrame = true;
  }
  if (shape.hasTextFrame) shape.text = shapeText(parts, context);
  if (shape.kind == ShapeKind::Placeholder && shape.text.empty())
    shape.text = headerFooterText(*shape.placeholder, context);
  return shape;
}

// The members of a group are placed in the group's own coordinates, which its frame maps
// onto its anchor on the slide; widths measured in them are brought to the slide's units.
void scaleToSlide(std::vector<std::int32_t>& widths, const ShapeParts& group) {
  if (!group.anchor || !group.groupFrame) return;
  const double frame = static_cast<double>(group.groupFrame->right) - group.groupFrame->left;
  const double slide = static_cast<double>(group.anchor->right) - group.anchor->left;
  if (frame <= 0 || slide <= 0 || frame == slide) return;
  for (std::int32_t& width : widths)
    width = static_cast<std::int32_t>(std::clamp(width * slide / frame, 0.0, 2147483647.0));
}

// Groups are followed this deep, as deep as other readers follow them (LibreOffice: a thousand):
// deeper than anyone draws, and shallow enough that the reading, and every walk of the
// shapes after it, fits the stack. The members of a group nested deeper are not read.
constexpr int kMaxGroupDepth = 1024;

// A group: its first SpContainer describes the group itself, the rest are its members,
// shapes and groups in their drawing order.
Shape groupFrom(Bytes spgrContainer, const DrawingContext& context, int depth) {
  Shape shape;
  shape.kind = ShapeKind::Group;
  RecordReader reader(spgrContainer);
  auto first = reader.next();
  if (!first || first->type != rt::SpContainer) return shape;
  ShapeParts group = readParts(first->body);
  shape.shapeId = group.shapeId;
  if (!group.properties.find(property::TableProperties)) {
    if (depth >= kMaxGroupDepth) return shape;
    DrawingContext inside = context;
    if (context.groupBudget) inside.fields.budget = context.groupBudget;
    while (auto member = reader.next()) {
      if (member->type == rt::SpContainer)
        shape.members.push_back(shapeFrom(readParts(member->body), inside));
      else if (member->type == rt::SpgrContainer)
        shape.members.push_back(groupFrom(member->body, inside, depth + 1));
    }
    return shape;
  }

  shape.kind = ShapeKind::Table;
  std::vector<CellBox> cells;
  while (auto member = reader.next()) {
    if (member->type != rt::SpContainer) continue;
    ShapeParts cell = readParts(member->body);
    if (isLine(cell) || !cell.anchor) continue;  // borders
    CellBox box{cell.anchor->left, cell.anchor->top, cell.anchor->right, cell.anchor->bottom,
                shapeText(cell, context)};
    cells.push_back(std::move(box));
  }
  shape.table = layoutTable(std::move(cells));
  scaleToSlide(shape.table->columnWidths, group);
  return shape;
}

}  // namespace

std::vector<Shape> readDrawing(Bytes drawing, const DrawingContext& context) {
  std::vector<Shape> shapes;
  auto dg = findChild(drawing, rt::DgContainer);
  if (!dg) return shapes;
  auto patriarch = findChild(dg->body, rt::SpgrContainer);
  if (!patriarch) return shapes;
  bool first = true;
  // A shape whose length is broken loses itself, not the shapes drawn after it.
  forEachRecordResynchronising(patriarch->body, 0x000F, rt::SpContainer, rt::SpgrContainer,
                               [&](const Record& record) {
                                 if (record.type == rt::SpContainer) {
                                   if (first) {
                                     first = false;
                                     return;  // the patriarch group itself
                                   }
                                   shapes.push_back(shapeFrom(readParts(record.body), context));
                                 } else if (record.type == rt::SpgrContainer) {
                                   first = false;
                                   shapes.push_back(groupFrom(record.body, context, 1));
                                 }
                               });
  return shapes;
}

}  // namespace plexidune::formats::ppt

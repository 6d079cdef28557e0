// The Shape object's members.
#include "office/powerpoint/shape.h"

#include "office/powerpoint/answers.h"
#include "office/powerpoint/clipboard_copy.h"
#include "office/powerpoint/group_shapes.h"
#include "office/powerpoint/placeholder_format.h"
#include "office/powerpoint/powerpoint_errors.h"
#include "office/powerpoint/selecting.h"
#include "office/powerpoint/text_frame.h"
#include "platform/automation/recycled_objects.h"

namespace plexidune::powerpoint {

using namespace automation;
using namespace std::literals;
namespace ppt = formats::ppt;

namespace {

// PowerPoint's MsoShapeType for each kind of shape the model knows.
std::int32_t shapeType(const ppt::Shape& shape) {
  switch (shape.kind) {
    case ppt::ShapeKind::Placeholder:
      return 14;  // msoPlaceholder
    case ppt::ShapeKind::TextBox:
      return 17;  // msoTextBox
    case ppt::ShapeKind::Picture:
      return 13;  // msoPicture
    case ppt::ShapeKind::Line:
      return 9;  // msoLine
    case ppt::ShapeKind::Group:
      return 6;  // msoGroup
    case ppt::ShapeKind::Table:
      return 19;  // msoTable
    case ppt::ShapeKind::OleObject:
      return 7;  // msoEmbeddedOLEObject
    case ppt::ShapeKind::AutoShape:
    case ppt::ShapeKind::Other:
      break;
  }
  return 1;  // msoAutoShape
}

}  // namespace

const ppt::Shape& Shape::shape(std::u16string_view member) const {
  // The call's name is wanted only for the refusal of a closed presentation; every shape
  // is asked several times per pass, so it is made only then.
  if (address_.page.presentation->open) return address_.shape({});
  return address_.shape(u"Shape." + std::u16string(member));
}

const MemberTable<Shape>& Shape::members() {
  static const auto table = [] {
    MemberTable<Shape> t;
    t.method(u"Select"sv,
             [](Shape& s, Arguments& args) -> Variant {
               checkArguments(args, 1, {u"Replace"});
               bool replace = true;
               if (auto* given = findArgument(args, 0, u"Replace"sv))
                 replace = isTrue(given->value());
               s.shape(u"Select"sv);
               selectShapes({&s.address_, 1}, replace, u"Shape.Select"sv);
               return {};
             })
        .get(u"HasTable"sv,
             [](Shape& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               const auto& shape = s.shape(u"HasTable"sv);
               return msoBool(shape.kind == ppt::ShapeKind::Table || shape.table.has_value());
             })
        .get(u"HasTextFrame"sv,
             [](Shape& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return msoBool(s.shape(u"HasTextFrame"sv).hasTextFrame);
             })
        .get(u"TextFrame"sv,
             [](Shape& s, Arguments& args) -> CallResult {
               checkArguments(args, 0);
               // Pictures, groups, tables, lines and embedded objects have no text frame.
               // A client walking every shape asks each for its text, so the refusal is
               // answered, not thrown.
               if (!s.shape(u"TextFrame"sv).hasTextFrame) return valueOutOfRange();
               return ObjectRef(automation::makeObject<TextFrame>(s.address_));
             })
        .get(u"Type"sv,
             [](Shape& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return shapeType(s.shape(u"Type"sv));
             })
        .get(u"Id"sv,
             [](Shape& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return static_cast<std::int32_t>(s.shape(u"Id"sv).shapeId);
             })
        .get(u"GroupItems"sv,
             [](Shape& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               if (s.shape(u"GroupItems"sv).kind != ppt::ShapeKind::Group)
                 throw invalidRequest(u"Shape.GroupItems"sv,
                                      u"This member can only be accessed for a group.");
               return ObjectRef(automation::makeObject<GroupShapes>(s.address_));
             })
        .get(u"PlaceholderFormat"sv,
             [](Shape& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               if (s.shape(u"PlaceholderFormat"sv).kind != ppt::ShapeKind::Placeholder)
                 throw invalidRequest(u"Shape.PlaceholderFormat"sv,
                                      u"This shape is not a placeholder.");
               return ObjectRef(automation::makeObject<PlaceholderFormat>(s.address_));
             })
        .method(u"Copy"sv, [](Shape& s, Arguments& args) -> Variant {
          checkArguments(args, 0);
          clipboard::setContent(copiedShapes({&s.shape(u"Copy"sv)}));
          return {};
        });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint

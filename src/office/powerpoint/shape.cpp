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
    t.method(u"Select",
             [](Shape& s, Arguments& args) -> Variant {
               checkArguments(args, 1, {u"Replace"});
               bool replace = true;
               if (auto* given = findArgument(args, 0, u"Replace"))
                 replace = isTrue(given->value());
               s.shape(u"Select");
               selectShapes({&s.address_, 1}, replace, u"Shape.Select");
               return {};
             })
        .get(u"HasTable",
             [](Shape& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               const auto& shape = s.shape(u"HasTable");
               return msoBool(shape.kind == ppt::ShapeKind::Table || shape.table.has_value());
             })
        .get(u"HasTextFrame",
             [](Shape& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return msoBool(s.shape(u"HasTextFrame").hasTextFrame);
             })
        .get(u"TextFrame",
             [](Shape& s, Arguments& args) -> CallResult {
               checkArguments(args, 0);
               // Pictures, groups, tables, lines and embedded objects have no text frame.
               // A client walking every shape asks each for its text, so the refusal is
               // answered, not thrown.
               if (!s.shape(u"TextFrame").hasTextFrame) return valueOutOfRange();
               return ObjectRef(automation::makeObject<TextFrame>(s.address_));
             })
        .get(u"Type",
             [](Shape& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return shapeType(s.shape(u"Type"));
             })
        .get(u"Id",
             [](Shape& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return static_cast<std::int32_t>(s.shape(u"Id").shapeId);
             })
        .get(u"GroupItems",
             [](Shape& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               if (s.shape(u"GroupItems").kind != ppt::ShapeKind::Group)
                 throw invalidRequest(u"Shape.GroupItems",
                                      u"This member can only be accessed for a group.");
               return ObjectRef(automation::makeObject<GroupShapes>(s.address_));
             })
        .get(u"PlaceholderFormat",
             [](Shape& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               if (s.shape(u"PlaceholderFormat").kind != ppt::ShapeKind::Placeholder)
                 throw invalidRequest(u"Shape.PlaceholderFormat",
                                      u"This shape is not a placeholder.");
               return ObjectRef(automation::makeObject<PlaceholderFormat>(s.address_));
             })
        .method(u"Copy", [](Shape& s, Arguments& args) -> Variant {
          checkArguments(args, 0);
          clipboard::setContent(copiedShapes({&s.shape(u"Copy")}));
          return {};
        });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint

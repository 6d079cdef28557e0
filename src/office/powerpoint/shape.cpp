// The Shape object's members.
#include "office/powerpoint/shape.h"

#include "office/powerpoint/answers.h"
#include "office/powerpoint/clipboard_copy.h"
#include "office/powerpoint/powerpoint_errors.h"
#include "office/powerpoint/selecting.h"
#include "office/powerpoint/text_frame.h"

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
               selectShapes({s.address_}, replace, u"Shape.Select");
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
             [](Shape& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               // Pictures, groups, tables, lines and embedded objects have no text frame.
               if (!s.shape(u"TextFrame").hasTextFrame) throw valueOutOfRange();
               return ObjectRef(std::make_shared<TextFrame>(s.address_));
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

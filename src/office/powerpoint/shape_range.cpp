// The ShapeRange object's members.
#include "office/powerpoint/shape_range.h"

#include "office/powerpoint/answers.h"
#include "office/powerpoint/clipboard_copy.h"
#include "office/powerpoint/indexed_enumerator.h"
#include "office/powerpoint/item_index.h"
#include "office/powerpoint/powerpoint_errors.h"
#include "office/powerpoint/selecting.h"
#include "office/powerpoint/shape.h"
#include "platform/automation/recycled_objects.h"

namespace plexidune::powerpoint {

using namespace automation;

CallResult ShapeRange::single(std::u16string_view member, Arguments& args) const {
  if (shapes_.size() != 1)
    return invalidRequest(u"ShapeRange." + std::u16string(member),
                          u"This member can only be accessed for a single shape.");
  Shape shape(shapes_.front());
  return shape.tryInvoke(member, CallKind::Get, args);
}

const MemberTable<ShapeRange>& ShapeRange::members() {
  static const auto table = [] {
    MemberTable<ShapeRange> t;
    for (auto member : {u"HasTable", u"HasTextFrame", u"TextFrame", u"Type", u"Id"}) {
      t.get(member, [member](ShapeRange& r, Arguments& args) { return r.single(member, args); });
    }
    t.get(u"Count",
          [](ShapeRange& r, Arguments& args) -> Variant {
            checkArguments(args, 0);
            return count(r.shapes_.size());
          })
        .method(u"Item",
                [](ShapeRange& r, Arguments& args) -> Variant {
                  return ObjectRef(automation::makeObject<Shape>(
                      r.shapes_[itemIndex(args, r.shapes_.size(), u"ShapeRange.Item")]));
                })
        .defaultMember(u"Item")
        .get(u"_NewEnum",
             [](ShapeRange& r, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return IndexedEnumerator::over(
                   r.shapes_.size(), [shapes = r.shapes_](std::size_t i) {
                     return ObjectRef(automation::makeObject<Shape>(shapes[i]));
                   });
             })
        .method(u"Select",
                [](ShapeRange& r, Arguments& args) -> Variant {
                  checkArguments(args, 1, {u"Replace"});
                  bool replace = true;
                  if (auto* given = findArgument(args, 0, u"Replace"))
                    replace = isTrue(given->value());
                  selectShapes(r.shapes_, replace, u"ShapeRange.Select");
                  return {};
                })
        .method(u"Copy", [](ShapeRange& r, Arguments& args) -> Variant {
          checkArguments(args, 0);
          std::vector<const formats::ppt::Shape*> shapes;
          for (const auto& address : r.shapes_)
            shapes.push_back(&address.shape(u"ShapeRange.Copy"));
          clipboard::setContent(copiedShapes(shapes));
          return {};
        });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint

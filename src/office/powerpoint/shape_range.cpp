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
using namespace std::literals;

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
    for (auto member : {u"HasTable"sv, u"HasTextFrame"sv, u"TextFrame"sv, u"Type"sv, u"Id"sv}) {
      t.get(member, [member](ShapeRange& r, Arguments& args) { return r.single(member, args); });
    }
    t.get(u"Count"sv,
          [](ShapeRange& r, Arguments& args) -> Variant {
            checkArguments(args, 0);
            return count(r.shapes_.size());
          })
        .method(u"Item"sv,
                [](ShapeRange& r, Arguments& args) -> Variant {
                  return ObjectRef(automation::makeObject<Shape>(
                      r.shapes_[itemIndex(args, r.shapes_.size(), u"ShapeRange.Item"sv)]));
                })
        .defaultMember(u"Item"sv)
        .get(u"_NewEnum"sv,
             [](ShapeRange& r, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return IndexedEnumerator::over(
                   r.shapes_.size(), [shapes = r.shapes_](std::size_t i) {
                     return ObjectRef(automation::makeObject<Shape>(shapes[i]));
                   });
             })
        .method(u"Select"sv,
                [](ShapeRange& r, Arguments& args) -> Variant {
                  checkArguments(args, 1, {u"Replace"});
                  bool replace = true;
                  if (auto* given = findArgument(args, 0, u"Replace"sv))
                    replace = isTrue(given->value());
                  selectShapes(r.shapes_, replace, u"ShapeRange.Select"sv);
                  return {};
                })
        .method(u"Copy"sv, [](ShapeRange& r, Arguments& args) -> Variant {
          checkArguments(args, 0);
          std::vector<const formats::ppt::Shape*> shapes;
          for (const auto& address : r.shapes_)
            shapes.push_back(&address.shape(u"ShapeRange.Copy"sv));
          clipboard::setContent(copiedShapes(shapes));
          return {};
        });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint

// The GroupShapes collection's members.
#include "office/powerpoint/group_shapes.h"

#include "office/powerpoint/answers.h"
#include "office/powerpoint/indexed_enumerator.h"
#include "office/powerpoint/item_index.h"
#include "office/powerpoint/shape.h"
#include "platform/automation/recycled_objects.h"

namespace plexidune::powerpoint {

using namespace automation;
namespace ppt = formats::ppt;

namespace {

void collectItems(const ppt::Shape& group, const ShapeAddress& at, std::vector<ShapeAddress>& out) {
  for (std::size_t i = 0; i < group.members.size(); ++i) {
    ShapeAddress member = at;
    member.members.push_back(static_cast<int>(i));
    const ppt::Shape& shape = group.members[i];
    if (shape.kind == ppt::ShapeKind::Group)
      collectItems(shape, member, out);
    else
      out.push_back(std::move(member));
  }
}

}  // namespace

GroupShapes::GroupShapes(const ShapeAddress& group) {
  collectItems(group.shape(u"Shape.GroupItems"), group, items_);
}

const MemberTable<GroupShapes>& GroupShapes::members() {
  static const auto table = [] {
    MemberTable<GroupShapes> t;
    t.get(u"Count",
          [](GroupShapes& c, Arguments& args) -> Variant {
            checkArguments(args, 0);
            return count(c.items_.size());
          })
        .method(u"Item",
                [](GroupShapes& c, Arguments& args) -> Variant {
                  const auto i = itemIndex(args, c.items_.size(), u"GroupShapes.Item");
                  return ObjectRef(automation::makeObject<Shape>(c.items_[i]));
                })
        .defaultMember(u"Item")
        .get(u"_NewEnum", [](GroupShapes& c, Arguments& args) -> Variant {
          checkArguments(args, 0);
          return IndexedEnumerator::over(c.items_.size(), [items = c.items_](std::size_t i) {
            return ObjectRef(automation::makeObject<Shape>(items[i]));
          });
        });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint

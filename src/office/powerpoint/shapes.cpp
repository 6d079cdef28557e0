// The Shapes collection's members.
#include "office/powerpoint/shapes.h"

#include "office/powerpoint/answers.h"
#include "office/powerpoint/indexed_enumerator.h"
#include "office/powerpoint/item_index.h"
#include "office/powerpoint/shape.h"
#include "platform/automation/recycled_objects.h"

namespace plexidune::powerpoint {

using namespace automation;

const MemberTable<Shapes>& Shapes::members() {
  static const auto table = [] {
    MemberTable<Shapes> t;
    t.get(u"Count",
          [](Shapes& c, Arguments& args) -> Variant {
            checkArguments(args, 0);
            return count(c.page_.shapes(u"Shapes.Count").size());
          })
        .method(u"Item",
                [](Shapes& c, Arguments& args) -> Variant {
                  auto n = c.page_.shapes(u"Shapes.Item").size();
                  return ObjectRef(automation::makeObject<Shape>(
                      ShapeAddress{c.page_, static_cast<int>(itemIndex(args, n, u"Shapes.Item"))}));
                })
        .defaultMember(u"Item")
        .get(u"_NewEnum", [](Shapes& c, Arguments& args) -> Variant {
          checkArguments(args, 0);
          auto n = c.page_.shapes(u"Shapes._NewEnum").size();
          return IndexedEnumerator::over(n, [page = c.page_](std::size_t i) {
            return ObjectRef(
                automation::makeObject<Shape>(ShapeAddress{page, static_cast<int>(i)}));
          });
        });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint

// The Slides collection's members.
#include "office/powerpoint/slides.h"

#include "office/powerpoint/answers.h"
#include "office/powerpoint/indexed_enumerator.h"
#include "office/powerpoint/item_index.h"
#include "office/powerpoint/slide.h"
#include "platform/automation/recycled_objects.h"

namespace plexidune::powerpoint {

using namespace automation;

const MemberTable<Slides>& Slides::members() {
  static const auto table = [] {
    MemberTable<Slides> t;
    t.get(u"Count",
          [](Slides& c, Arguments& args) -> Variant {
            checkArguments(args, 0);
            return count(c.presentation_->slides(u"Slides.Count").size());
          })
        .method(u"Item",
                [](Slides& c, Arguments& args) -> Variant {
                  auto n = c.presentation_->slides(u"Slides.Item").size();
                  return ObjectRef(automation::makeObject<Slide>(
                      c.presentation_, static_cast<int>(itemIndex(args, n, u"Slides.Item"))));
                })
        .defaultMember(u"Item")
        .get(u"_NewEnum", [](Slides& c, Arguments& args) -> Variant {
          checkArguments(args, 0);
          auto n = c.presentation_->slides(u"Slides._NewEnum").size();
          return IndexedEnumerator::over(n, [presentation = c.presentation_](std::size_t i) {
            return ObjectRef(automation::makeObject<Slide>(presentation, static_cast<int>(i)));
          });
        });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint

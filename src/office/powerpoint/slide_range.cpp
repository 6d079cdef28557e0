// The SlideRange object's members.
#include "office/powerpoint/slide_range.h"

#include "office/powerpoint/shapes.h"
#include "platform/automation/recycled_objects.h"

namespace plexidune::powerpoint {

using namespace automation;

const MemberTable<SlideRange>& SlideRange::members() {
  static const auto table = [] {
    MemberTable<SlideRange> t;
    t.get(u"Shapes",
          [](SlideRange& r, Arguments& args) -> Variant {
            checkArguments(args, 0);
            r.page_.shapes(u"SlideRange.Shapes");
            return ObjectRef(automation::makeObject<Shapes>(r.page_));
          })
        .get(u"Count",
             [](SlideRange& r, Arguments& args) -> Variant {
               checkArguments(args, 0);
               r.page_.shapes(u"SlideRange.Count");
               return std::int32_t{1};
             })
        .get(u"SlideIndex", [](SlideRange& r, Arguments& args) -> Variant {
          checkArguments(args, 0);
          r.page_.shapes(u"SlideRange.SlideIndex");
          return std::int32_t{r.page_.slide + 1};
        });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint

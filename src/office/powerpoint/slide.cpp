// The Slide object's members.
#include "office/powerpoint/slide.h"

#include "office/powerpoint/shapes.h"
#include "office/powerpoint/slide_range.h"

namespace plexidune::powerpoint {

using namespace automation;

PageAddress Slide::page(Page which, std::u16string_view where) const {
  presentation_->slides(where);
  return PageAddress{presentation_, slide_, which};
}

const MemberTable<Slide>& Slide::members() {
  static const auto table = [] {
    MemberTable<Slide> t;
    t.get(u"Shapes",
          [](Slide& s, Arguments& args) -> Variant {
            checkArguments(args, 0);
            return ObjectRef(std::make_shared<Shapes>(s.page(Page::Slide, u"Slide.Shapes")));
          })
        .get(u"NotesPage",
             [](Slide& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return ObjectRef(
                   std::make_shared<SlideRange>(s.page(Page::Notes, u"Slide.NotesPage")));
             })
        .get(u"SlideIndex",
             [](Slide& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               s.page(Page::Slide, u"Slide.SlideIndex");
               return std::int32_t{s.slide_ + 1};
             })
        .get(u"SlideNumber", [](Slide& s, Arguments& args) -> Variant {
          checkArguments(args, 0);
          s.page(Page::Slide, u"Slide.SlideNumber");
          return std::int32_t{s.slide_ + 1};
        });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint

// The Slide object's members.
#include "office/powerpoint/slide.h"

#include "office/powerpoint/answers.h"
#include "office/powerpoint/comments.h"
#include "office/powerpoint/headers_footers.h"
#include "office/powerpoint/master.h"
#include "office/powerpoint/shapes.h"
#include "office/powerpoint/slide_range.h"
#include "platform/automation/recycled_objects.h"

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
            return ObjectRef(automation::makeObject<Shapes>(s.page(Page::Slide, u"Slide.Shapes")));
          })
        .get(u"NotesPage",
             [](Slide& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return ObjectRef(
                   automation::makeObject<SlideRange>(s.page(Page::Notes, u"Slide.NotesPage")));
             })
        .get(u"SlideIndex",
             [](Slide& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               s.page(Page::Slide, u"Slide.SlideIndex");
               return std::int32_t{s.slide_ + 1};
             })
        .get(u"SlideNumber",
             [](Slide& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               s.page(Page::Slide, u"Slide.SlideNumber");
               return std::int32_t{s.slide_ + 1};
             })
        .get(u"Master",
             [](Slide& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return ObjectRef(
                   automation::makeObject<Master>(s.page(Page::Master, u"Slide.Master")));
             })
        .get(u"DisplayMasterShapes",
             [](Slide& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               s.page(Page::Slide, u"Slide.DisplayMasterShapes");
               return msoBool(s.presentation_->slides(u"Slide.DisplayMasterShapes")
                                  .at(static_cast<std::size_t>(s.slide_))
                                  .displaysMasterShapes);
             })
        .get(u"HeadersFooters",
             [](Slide& s, Arguments& args) -> Variant {
               checkArguments(args, 0);
               s.page(Page::Slide, u"Slide.HeadersFooters");
               return ObjectRef(automation::makeObject<HeadersFooters>(s.presentation_, s.slide_));
             })
        .get(u"Comments", [](Slide& s, Arguments& args) -> Variant {
          checkArguments(args, 0);
          s.page(Page::Slide, u"Slide.Comments");
          return ObjectRef(automation::makeObject<Comments>(s.presentation_, s.slide_));
        });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint

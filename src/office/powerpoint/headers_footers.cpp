// The HeadersFooters and HeaderFooter objects' members.
#include "office/powerpoint/headers_footers.h"

#include <string>

#include "office/powerpoint/answers.h"
#include "platform/automation/recycled_objects.h"

namespace plexidune::powerpoint {

using namespace automation;

const MemberTable<HeadersFooters>& HeadersFooters::members() {
  static const auto table = [] {
    MemberTable<HeadersFooters> t;
    const struct {
      const char16_t* name;
      FooterPlace place;
    } places[] = {{u"DateAndTime", FooterPlace::DateAndTime},
                  {u"Footer", FooterPlace::Footer},
                  {u"SlideNumber", FooterPlace::SlideNumber}};
    for (const auto& place : places) {
      t.get(place.name,
            [which = place.place, name = std::u16string(place.name)](HeadersFooters& h,
                                                                     Arguments& args) -> Variant {
              checkArguments(args, 0);
              h.presentation_->slides(u"HeadersFooters." + name);
              return ObjectRef(
                  automation::makeObject<HeaderFooter>(h.presentation_, h.slide_, which));
            });
    }
    return t;
  }();
  return table;
}

const formats::ppt::SlideFooters& HeaderFooter::footers(std::u16string_view where) const {
  return presentation_->slides(where).at(static_cast<std::size_t>(slide_)).footers;
}

const MemberTable<HeaderFooter>& HeaderFooter::members() {
  static const auto table = [] {
    MemberTable<HeaderFooter> t;
    t.get(u"Visible", [](HeaderFooter& h, Arguments& args) -> Variant {
       checkArguments(args, 0);
       const auto& f = h.footers(u"HeaderFooter.Visible");
       switch (h.place_) {
         case FooterPlace::DateAndTime:
           return msoBool(f.dateVisible);
         case FooterPlace::Footer:
           return msoBool(f.footerVisible);
         case FooterPlace::SlideNumber:
           break;
       }
       return msoBool(f.slideNumberVisible);
     }).get(u"Text", [](HeaderFooter& h, Arguments& args) -> Variant {
      checkArguments(args, 0);
      const auto& f = h.footers(u"HeaderFooter.Text");
      switch (h.place_) {
        case FooterPlace::DateAndTime:
          return f.date;
        case FooterPlace::Footer:
          return f.footer;
        case FooterPlace::SlideNumber:
          break;
      }
      // The number itself is the slide's: Slide.SlideNumber.
      return std::u16string();
    });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint

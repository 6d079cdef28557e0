// The View object's members.
#include "office/powerpoint/view.h"

#include "office/powerpoint/powerpoint_errors.h"
#include "office/powerpoint/slide.h"
#include "platform/automation/recycled_objects.h"

namespace plexidune::powerpoint {

using namespace automation;

const std::shared_ptr<WindowState>& View::window(std::u16string_view member) const {
  if (!window_->open)
    throw invalidRequest(u"View." + std::u16string(member), u"The window has been closed.");
  return window_;
}

const MemberTable<View>& View::members() {
  static const auto table = [] {
    MemberTable<View> t;
    t.method(u"GotoSlide",
             [](View& v, Arguments& args) -> Variant {
               checkArguments(args, 1, {u"Index"});
               const std::int32_t index = requireArgument(args, 0, u"Index").toInt32();
               WindowState& window = *v.window(u"GotoSlide");
               const auto slides = window.presentation->slides(u"View.GotoSlide").size();
               if (index < 1 || static_cast<std::size_t>(index) > slides)
                 throw integerOutOfRange(u"View.GotoSlide", index, 1,
                                         static_cast<std::int64_t>(slides));
               window.slide = index - 1;
               window.selectNothing();
               return {};
             })
        .get(u"Type",
             [](View& v, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return v.window(u"Type")->viewType;
             })
        .get(u"Slide", [](View& v, Arguments& args) -> Variant {
          checkArguments(args, 0);
          const WindowState& window = *v.window(u"Slide");
          if (!window.hasSlides())
            throw invalidRequest(u"View.Slide", u"No slide is currently in view.");
          return ObjectRef(automation::makeObject<Slide>(window.presentation, window.slide));
        });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint

// The Presentation object's members.
#include "office/powerpoint/presentation.h"

#include "office/powerpoint/answers.h"
#include "office/powerpoint/application_state.h"
#include "office/powerpoint/powerpoint_errors.h"
#include "office/powerpoint/slides.h"
#include "platform/automation/recycled_objects.h"

namespace plexidune::powerpoint {

using namespace automation;

const std::shared_ptr<OpenPresentation>& Presentation::presentation(
    std::u16string_view member) const {
  if (!presentation_->open)
    throw invalidRequest(u"Presentation." + std::u16string(member),
                         u"The presentation has been closed.");
  return presentation_;
}

const MemberTable<Presentation>& Presentation::members() {
  static const auto table = [] {
    MemberTable<Presentation> t;
    t.get(u"Slides",
          [](Presentation& p, Arguments& args) -> Variant {
            checkArguments(args, 0);
            return ObjectRef(automation::makeObject<Slides>(p.presentation(u"Slides")));
          })
        .get(u"FullName",
             [](Presentation& p, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return p.presentation(u"FullName")->fullName;
             })
        .get(u"Name",
             [](Presentation& p, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return p.presentation(u"Name")->name();
             })
        .get(u"Path",
             [](Presentation& p, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return p.presentation(u"Path")->path();
             })
        .get(u"ReadOnly",
             [](Presentation& p, Arguments& args) -> Variant {
               checkArguments(args, 0);
               p.presentation(u"ReadOnly");
               return msoBool(true);
             })
        .method(u"Close", [](Presentation& p, Arguments& args) -> Variant {
          checkArguments(args, 0);
          const auto& presentation = p.presentation(u"Close");
          if (auto application = presentation->application.lock()) application->close(presentation);
          presentation->open = false;
          return {};
        });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint

// The Application object's members.
#include "office/powerpoint/powerpoint_application.h"

#include "office/powerpoint/answers.h"
#include "office/powerpoint/document_window.h"
#include "office/powerpoint/powerpoint_errors.h"
#include "office/powerpoint/presentation.h"
#include "office/powerpoint/presentations.h"
#include "platform/automation/recycled_objects.h"

namespace plexidune::powerpoint {

using namespace automation;

const std::shared_ptr<ApplicationState>& Application::state() const {
  if (state_->hasQuit) throw powerPointError(PowerPointError::Disconnected);
  return state_;
}

const MemberTable<Application>& Application::members() {
  static const auto table = [] {
    MemberTable<Application> t;
    t.get(u"Name",
          [](Application& a, Arguments& args) -> Variant {
            a.state();
            checkArguments(args, 0);
            return u"Microsoft PowerPoint";
          })
        .defaultMember(u"Name")
        .get(u"Version",
             [](Application& a, Arguments& args) -> Variant {
               a.state();
               checkArguments(args, 0);
               return u"11.0";
             })
        .get(u"Visible",
             [](Application& a, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return msoBool(a.state()->visible);
             })
        .put(u"Visible",
             [](Application& a, Arguments& args, const Variant& value) {
               checkArguments(args, 0);
               a.state()->visible = isTrue(value);
             })
        .get(u"Presentations",
             [](Application& a, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return ObjectRef(automation::makeObject<Presentations>(a.state()));
             })
        // A client that goes on past failures asks these again and again once its
        // presentation could not be opened, so their refusals are answered, not thrown.
        .get(u"ActivePresentation",
             [](Application& a, Arguments& args) -> CallResult {
               checkArguments(args, 0);
               auto window = a.state()->activeWindow();
               if (!window)
                 return invalidRequest(u"Application.ActivePresentation",
                                       u"There is no active presentation.");
               return ObjectRef(automation::makeObject<Presentation>(window->presentation));
             })
        .get(u"ActiveWindow",
             [](Application& a, Arguments& args) -> CallResult {
               checkArguments(args, 0);
               auto window = a.state()->activeWindow();
               if (!window)
                 return invalidRequest(u"Application.ActiveWindow",
                                       u"There is no currently active document window.");
               return ObjectRef(automation::makeObject<DocumentWindow>(std::move(window)));
             })
        .method(u"Quit", [](Application& a, Arguments& args) -> Variant {
          checkArguments(args, 0);
          a.state()->quit();
          return {};
        });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint

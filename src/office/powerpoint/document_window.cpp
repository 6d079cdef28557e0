// The DocumentWindow object's members.
#include "office/powerpoint/document_window.h"

#include "office/powerpoint/answers.h"
#include "office/powerpoint/application_state.h"
#include "office/powerpoint/powerpoint_errors.h"
#include "office/powerpoint/presentation.h"
#include "office/powerpoint/selection.h"
#include "office/powerpoint/view.h"
#include "platform/automation/recycled_objects.h"

namespace plexidune::powerpoint {

using namespace automation;
using namespace std::literals;

namespace {

// The views this program shows: the slide, its notes page, and Normal, which shows the slide.
// PowerPoint's other views (masters, outline, sorter, ...) are refused.
void setViewType(WindowState& window, const Variant& value) {
  const std::int32_t viewType = value.toInt32();
  if (viewType < 1 || viewType > 12) throw valueOutOfRange();
  if (viewType != kViewSlide && viewType != kViewNotesPage && viewType != kViewNormal)
    throw invalidRequest(u"DocumentWindow.ViewType"sv, u"This view is not available."sv);
  window.viewType = viewType;
  window.selectNothing();
}

}  // namespace

const std::shared_ptr<WindowState>& DocumentWindow::window(std::u16string_view member) const {
  if (!window_->open)
    throw invalidRequest(u"DocumentWindow." + std::u16string(member),
                         u"The window has been closed.");
  return window_;
}

const MemberTable<DocumentWindow>& DocumentWindow::members() {
  static const auto table = [] {
    MemberTable<DocumentWindow> t;
    t.get(u"View"sv,
          [](DocumentWindow& w, Arguments& args) -> Variant {
            checkArguments(args, 0);
            return ObjectRef(automation::makeObject<View>(w.window(u"View"sv)));
          })
        .get(u"ViewType"sv,
             [](DocumentWindow& w, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return w.window(u"ViewType"sv)->viewType;
             })
        .put(u"ViewType"sv,
             [](DocumentWindow& w, Arguments& args, const Variant& value) {
               checkArguments(args, 0);
               setViewType(*w.window(u"ViewType"sv), value);
             })
        .get(u"Selection"sv,
             [](DocumentWindow& w, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return ObjectRef(automation::makeObject<Selection>(w.window(u"Selection"sv)));
             })
        .get(u"Presentation"sv,
             [](DocumentWindow& w, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return ObjectRef(
                   automation::makeObject<Presentation>(w.window(u"Presentation"sv)->presentation));
             })
        .get(u"Active"sv,
             [](DocumentWindow& w, Arguments& args) -> Variant {
               checkArguments(args, 0);
               const auto& window = w.window(u"Active"sv);
               auto application = window->presentation->application.lock();
               return msoBool(application && application->activeWindow() == window);
             })
        .method(u"Activate"sv, [](DocumentWindow& w, Arguments& args) -> Variant {
          checkArguments(args, 0);
          const auto& window = w.window(u"Activate"sv);
          if (auto application = window->presentation->application.lock())
            application->activate(window);
          return {};
        });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint

// PowerPoint's View object of a window: going to a slide, in whichever view the window shows.
#pragma once

#include <memory>
#include <string_view>

#include "office/powerpoint/window_state.h"
#include "platform/automation/member_table.h"

namespace plexidune::powerpoint {

class View : public automation::Dispatch<View> {
 public:
  explicit View(std::shared_ptr<WindowState> w) : window_(std::move(w)) {}
  static const automation::MemberTable<View>& members();
  std::u16string className() const override { return u"View"; }

 private:
  // The window while it is open; `member` names the refused call once it is closed.
  const std::shared_ptr<WindowState>& window(std::u16string_view member) const;

  std::shared_ptr<WindowState> window_;
};

}  // namespace plexidune::powerpoint

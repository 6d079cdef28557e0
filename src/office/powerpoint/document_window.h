// PowerPoint's DocumentWindow object: a window showing a presentation, its view type and
// its selection. Once the window is closed, every member refuses.
#pragma once

#include <memory>
#include <string_view>

#include "office/powerpoint/window_state.h"
#include "platform/automation/member_table.h"

namespace plexidune::powerpoint {

class DocumentWindow : public automation::Dispatch<DocumentWindow> {
 public:
  explicit DocumentWindow(std::shared_ptr<WindowState> w) : window_(std::move(w)) {}
  static const automation::MemberTable<DocumentWindow>& members();
  std::u16string className() const override { return u"DocumentWindow"; }

 private:
  // The window while it is open; `member` names the refused call once it is closed.
  const std::shared_ptr<WindowState>& window(std::u16string_view member) const;

  std::shared_ptr<WindowState> window_;
};

}  // namespace plexidune::powerpoint

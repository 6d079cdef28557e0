// PowerPoint's Selection object of a window: what is selected there now, read afresh at
// each call, and copying it.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "office/powerpoint/addresses.h"
#include "office/powerpoint/window_state.h"
#include "platform/automation/member_table.h"

namespace plexidune::powerpoint {

class Selection : public automation::Dispatch<Selection> {
 public:
  explicit Selection(std::shared_ptr<WindowState> w) : window_(std::move(w)) {}
  static const automation::MemberTable<Selection>& members();
  std::u16string className() const override { return u"Selection"; }

 private:
  // The window while it is open; `member` names the refused call once it is closed.
  const std::shared_ptr<WindowState>& window(std::u16string_view member) const;
  // Whether a shape (or text in one) is selected.
  bool hasSelectedShapes(std::u16string_view where) const;
  // The selected shapes; fails when no shape (and no text) is selected.
  ShapeAddresses selectedShapes(std::u16string_view where) const;
  automation::Variant copy(automation::Arguments& args) const;

  std::shared_ptr<WindowState> window_;
};

}  // namespace plexidune::powerpoint

// A check box over a three-state BUTTON window whose clicks the backend turns into
// unchecked and checked (the grayed state only the program sets).
#include "platform/automation/automation_error.h"
#include "platform/forms/check_box.h"
#include "platform/forms/native_control_win32.h"

namespace plexidune::forms {
namespace {
std::unique_ptr<NativeControl> makeBox(Form& parent) {
  auto native = std::make_unique<NativeControl>();
  CreateChildWindow(*native, parent, L"BUTTON", BS_3STATE | WS_TABSTOP);
  native->takesFocus = true;
  return native;
}
}  // namespace

CheckBox::CheckBox(Form& parent, std::string name)
    : Control(parent, std::move(name), makeBox(parent)) {
  Native().command = [this](WORD code) {
    if (code == BN_CLICKED) SetValue(Value() == vbChecked ? vbUnchecked : vbChecked);
  };
}

std::int16_t CheckBox::Value() const {
  switch (SendMessageW(HandleOf(*this), BM_GETCHECK, 0, 0)) {
    case BST_CHECKED:
      return vbChecked;
    case BST_INDETERMINATE:
      return 2;
    default:
      return vbUnchecked;
  }
}

void CheckBox::SetValue(std::int16_t value) {
  if (value < 0 || value > 2) throw automation::AutomationError(380, u"Invalid property value");
  WPARAM state = value == vbChecked ? BST_CHECKED : value == 2 ? BST_INDETERMINATE : BST_UNCHECKED;
  SendMessageW(HandleOf(*this), BM_SETCHECK, state, 0);
}

}  // namespace plexidune::forms

// A command button over a BUTTON window: a click, Space, or Enter while it has the focus
// raises Click.
#include "platform/forms/command_button.h"
#include "platform/forms/event.h"
#include "platform/forms/native_control_win32.h"

namespace plexidune::forms {
namespace {
std::unique_ptr<NativeControl> makeButton(Form& parent) {
  auto native = std::make_unique<NativeControl>();
  CreateChildWindow(*native, parent, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP);
  native->takesFocus = true;
  native->pushButton = true;
  return native;
}
}  // namespace

CommandButton::CommandButton(Form& parent, std::string name)
    : Control(parent, std::move(name), makeButton(parent)) {
  Native().command = [this](WORD code) {
    if (code == BN_CLICKED && Enabled()) RaiseClick();
  };
}

std::u16string CommandButton::Caption() const { return WindowText(HandleOf(*this)); }

void CommandButton::SetCaption(const std::u16string& caption) {
  SetWindowTextW(HandleOf(*this), wide(caption));
}

void CommandButton::RaiseClick() { RaiseEvent(click_); }

}  // namespace plexidune::forms

// A label over a STATIC window: the caption wraps at word breaks inside the label's width,
// an ampersand shows as itself, and the border is the window's one-pixel WS_BORDER.
#include "platform/forms/label.h"
#include "platform/forms/native_control_win32.h"

namespace plexidune::forms {
namespace {
std::unique_ptr<NativeControl> makeLabel(Form& parent) {
  auto native = std::make_unique<NativeControl>();
  CreateChildWindow(*native, parent, L"STATIC", SS_LEFT | SS_NOPREFIX);
  return native;
}
}  // namespace

Label::Label(Form& parent, std::string name)
    : Control(parent, std::move(name), makeLabel(parent)) {}

std::u16string Label::Caption() const { return WindowText(HandleOf(*this)); }

void Label::SetCaption(const std::u16string& caption) {
  SetWindowTextW(HandleOf(*this), wide(caption));
}

void Label::SetBorderStyle(bool fixedSingle) {
  HWND hwnd = HandleOf(*this);
  LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  style = fixedSingle ? (style | WS_BORDER) : (style & ~static_cast<LONG_PTR>(WS_BORDER));
  SetWindowLongPtrW(hwnd, GWL_STYLE, style);
  // The border lies inside the label's size, which stays.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace plexidune::forms

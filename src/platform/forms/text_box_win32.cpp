// A text box over a one-line EDIT window; Locked is read-only, and drops come through OLE
// drag and drop, registered for the box while it has a handler.
#include "platform/forms/drop_data_win32.h"
#include "platform/forms/event.h"
#include "platform/forms/form.h"
#include "platform/forms/native_control_win32.h"
#include "platform/forms/text_box.h"

namespace plexidune::forms {
namespace {
std::unique_ptr<NativeControl> makeEdit(Form& parent) {
  auto native = std::make_unique<NativeControl>();
  // A one-pixel border: the box is 270 twips high, and a sunken edge would leave too little
  // of it for a line of the desktop's font (a Chinese one is taller than Tahoma).
  CreateChildWindow(*native, parent, L"EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER);
  native->takesFocus = true;
  return native;
}
}  // namespace

TextBox::TextBox(Form& parent, std::string name)
    : Control(parent, std::move(name), makeEdit(parent)) {}

std::u16string TextBox::Text() const { return WindowText(HandleOf(*this)); }

void TextBox::SetText(const std::u16string& text) {
  HWND hwnd = HandleOf(*this);
  SetWindowTextW(hwnd, wide(text));
  // The start of the text stays in sight, as a path's beginning says most.
  SendMessageW(hwnd, EM_SETSEL, 0, 0);
  SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
}

void TextBox::SetLocked(bool locked) {
  SendMessageW(HandleOf(*this), EM_SETREADONLY, locked ? TRUE : FALSE, 0);
}

bool TextBox::Locked() const {
  return (GetWindowLongPtrW(HandleOf(*this), GWL_STYLE) & ES_READONLY) != 0;
}

void TextBox::OnOLEDragDrop(DragDropHandler handler) {
  dragDrop_ = std::move(handler);
  NativeControl& native = Native();
  if (dragDrop_ && !native.dropTarget) {
    IDropTarget* target = MakeDropTarget(*this);
    if (SUCCEEDED(RegisterDragDrop(native.hwnd, target)))
      native.dropTarget = target;
    else
      target->Release();
    RegisterFormDropTarget(Parent().Native());
  } else if (!dragDrop_ && native.dropTarget) {
    RevokeDragDrop(native.hwnd);
    native.dropTarget->Release();
    native.dropTarget = nullptr;
  }
}

void TextBox::RaiseOLEDragDrop(DataObject& data, std::int32_t effect, std::int16_t button,
                               std::int16_t shift, float x, float y) {
  if (!dragDrop_) return;
  RaiseEvent([&] { dragDrop_(data, effect, button, shift, x, y); });
}

}  // namespace plexidune::forms

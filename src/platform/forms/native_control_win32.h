// Inside the Win32 forms backend only (and its tests): the window behind a control or a
// form, and what the backend keeps beside it. Nothing the window program includes shows it.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/forms/color.h"

struct IDropTarget;

namespace plexidune::forms {

class Control;
class Form;

struct NativeControl {
  NativeControl() = default;
  NativeControl(const NativeControl&) = delete;
  NativeControl& operator=(const NativeControl&) = delete;
  ~NativeControl();

  HWND hwnd = nullptr;
  Control* control = nullptr;  // nullptr for a form's own window
  Form* form = nullptr;        // the form's own window, or the form the control lies on

  // A background of the control's own, answered to the parent's WM_CTLCOLOR* messages.
  std::optional<Color> backColor;
  HBRUSH backBrush = nullptr;

  // A WM_COMMAND notification from the control (BN_CLICKED, ...).
  std::function<void(WORD code)> command;
  // Whether the control takes the focus at all (buttons, boxes; never labels or lines).
  bool takesFocus = false;
  bool pushButton = false;

  IDropTarget* dropTarget = nullptr;   // registered with RegisterDragDrop
  POINT lineFrom{0, 0}, lineTo{0, 0};  // a line's end points, in its own pixels

  // A form's own state: the control that had the focus last, kept while the window is
  // inactive, and the client size it was given, kept when its frame changes.
  Control* focused = nullptr;
  SIZE clientPixels{0, 0};
};

HWND HandleOf(const Control& control);
HWND HandleOf(const Form& form);
NativeControl* NativeOf(HWND hwnd);

COLORREF ToColorRef(const Color& color);

// The font every control uses: the desktop's message font at the screen's resolution.
HFONT DefaultFont();
// The module whose resources the program carries (the program file itself).
HINSTANCE ProgramInstance();

// A child window of `parent` in `className`, with the default font, watched by the
// backend (focus, Tab, Enter) and tied to `native`.
void CreateChildWindow(NativeControl& native, const Form& parent, const wchar_t* className,
                       DWORD style, DWORD exStyle = 0);

// The window class of every form, registered once.
const wchar_t* FormWindowClass();
// WM_TIMER of a form's window: raises the Timer event of the timer with that id.
void DispatchTimer(UINT_PTR id);
// Whether a window is one of the program's forms.
Form* FormOf(HWND hwnd);

inline const wchar_t* wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}
std::u16string WindowText(HWND hwnd);

// The next control after `from` in the form's tab cycle (backwards with `back`), coming
// round at the end; nullptr when nothing can take the focus.
Control* NextInTabCycle(const Form& form, const Control* from, bool back);

}  // namespace plexidune::forms

// The shared part of every control over its child window: place and size in pixels of the
// screen's resolution, Visible and Enabled as the window's own styles, the background
// answered to WM_CTLCOLOR*, and the keyboard (Tab, Enter) as Windows users know it.

// <windows.h> comes before the headers that build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
// clang-format on

#include <algorithm>

#include "platform/automation/automation_error.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/native_control_win32.h"
#include "platform/forms/twips.h"

namespace plexidune::forms {
namespace {

constexpr UINT_PTR kSubclassId = 1;

// Every control's window passes through here before its own class sees a message.
LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR data) {
  auto* native = reinterpret_cast<NativeControl*>(data);
  switch (message) {
    case WM_SETFOCUS:
      if (native->form && native->control) native->form->Native().focused = native->control;
      break;
    case WM_KEYDOWN:
      if (wParam == VK_TAB && native->form) {
        bool back = GetKeyState(VK_SHIFT) < 0;
        if (Control* next = NextInTabCycle(*native->form, native->control, back);
            next && next != native->control)
          next->SetFocus();
        return 0;
      }
      // Enter presses the focused button, as in every Windows dialog; Space the button
      // handles itself (pressed on the key's way down, clicked on its way up).
      if (wParam == VK_RETURN && native->pushButton && native->command) {
        native->command(BN_CLICKED);
        return 0;
      }
      break;
    case WM_CHAR:
      // The characters of the keys handled above would only beep in the controls.
      if (wParam == '\t' || (wParam == '\r' && native->pushButton)) return 0;
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, ControlProc, kSubclassId);
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

RECT rectInParent(HWND hwnd) {
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace

NativeControl::~NativeControl() {
  if (dropTarget) {
    RevokeDragDrop(hwnd);
    dropTarget->Release();
  }
  if (hwnd) DestroyWindow(hwnd);
  if (backBrush) DeleteObject(backBrush);
}

HWND HandleOf(const Control& control) { return control.Native().hwnd; }

NativeControl* NativeOf(HWND hwnd) {
  return hwnd ? reinterpret_cast<NativeControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)) : nullptr;
}

COLORREF ToColorRef(const Color& color) {
  if (color.kind == Color::Kind::Rgb) return RGB(color.red, color.green, color.blue);
  return GetSysColor(color.systemIndex);
}

HFONT DefaultFont() {
  static HFONT font = [] {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
      if (HFONT made = CreateFontIndirectW(&metrics.lfMessageFont)) return made;
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }();
  return font;
}

HINSTANCE ProgramInstance() { return GetModuleHandleW(nullptr); }

std::u16string WindowText(HWND hwnd) {
  int length = GetWindowTextLengthW(hwnd);
  std::u16string text(static_cast<std::size_t>(std::max(length, 0)) + 1, u'\0');
  int got = GetWindowTextW(hwnd, reinterpret_cast<wchar_t*>(text.data()), length + 1);
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

void CreateChildWindow(NativeControl& native, const Form& parent, const wchar_t* className,
                       DWORD style, DWORD exStyle) {
  native.form = const_cast<Form*>(&parent);
  native.hwnd = CreateWindowExW(exStyle, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                HandleOf(parent), nullptr, ProgramInstance(), nullptr);
  if (!native.hwnd) throw automation::AutomationError(7, u"Out of memory");
  SetWindowLongPtrW(native.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&native));
  SendMessageW(native.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(DefaultFont()), FALSE);
  SetWindowSubclass(native.hwnd, ControlProc, kSubclassId, reinterpret_cast<DWORD_PTR>(&native));
}

Control* NextInTabCycle(const Form& form, const Control* from, bool back) {
  std::vector<Control*> cycle = form.TabCycle();
  if (cycle.empty()) return nullptr;
  auto it = std::find(cycle.begin(), cycle.end(), from);
  if (it != cycle.end()) {
    std::size_t at = static_cast<std::size_t>(it - cycle.begin()), n = cycle.size();
    return cycle[back ? (at + n - 1) % n : (at + 1) % n];
  }
  // A control that just left the cycle (disabled, hidden) still hands on to its
  // neighbours in the order.
  if (from) {
    if (!back) {
      for (Control* c : cycle)
        if (c->TabIndex() > from->TabIndex()) return c;
    } else {
      for (auto r = cycle.rbegin(); r != cycle.rend(); ++r)
        if ((*r)->TabIndex() < from->TabIndex()) return *r;
    }
  }
  return back ? cycle.back() : cycle.front();
}

Control::Control(Form& parent, std::string name, std::unique_ptr<NativeControl> native)
    : parent_(parent), name_(std::move(name)), native_(std::move(native)) {
  native_->control = this;
  parent_.Register(this);
}

Control::~Control() {
  NativeControl& form = parent_.Native();
  if (form.focused == this) form.focused = nullptr;
  parent_.Unregister(this);
}

float Control::Left() const { return PixelsToTwips(rectInParent(native_->hwnd).left); }
float Control::Top() const { return PixelsToTwips(rectInParent(native_->hwnd).top); }
float Control::Width() const {
  RECT r = rectInParent(native_->hwnd);
  return PixelsToTwips(r.right - r.left);
}
float Control::Height() const {
  RECT r = rectInParent(native_->hwnd);
  return PixelsToTwips(r.bottom - r.top);
}

namespace {
void place(HWND hwnd, int x, int y, int cx, int cy) {
  SetWindowPos(hwnd, nullptr, x, y, std::max(cx, 0), std::max(cy, 0),
               SWP_NOZORDER | SWP_NOACTIVATE);
}
}  // namespace

void Control::SetLeft(float twips) {
  RECT r = rectInParent(native_->hwnd);
  place(native_->hwnd, TwipsToPixels(twips), r.top, r.right - r.left, r.bottom - r.top);
}
void Control::SetTop(float twips) {
  RECT r = rectInParent(native_->hwnd);
  place(native_->hwnd, r.left, TwipsToPixels(twips), r.right - r.left, r.bottom - r.top);
}
void Control::SetWidth(float twips) {
  RECT r = rectInParent(native_->hwnd);
  place(native_->hwnd, r.left, r.top, TwipsToPixels(twips), r.bottom - r.top);
}
void Control::SetHeight(float twips) {
  RECT r = rectInParent(native_->hwnd);
  place(native_->hwnd, r.left, r.top, r.right - r.left, TwipsToPixels(twips));
}
void Control::Move(float left, float top, float width, float height) {
  place(native_->hwnd, TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
        TwipsToPixels(height));
}

bool Control::Visible() const {
  return (GetWindowLongPtrW(native_->hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

namespace {
// A control that leaves the tab cycle while it has the focus hands it to the next one,
// as Windows does not do by itself.
void passFocusOn(Control& control) {
  NativeControl& form = control.Parent().Native();
  if (form.focused != &control) return;
  form.focused = nullptr;
  if (Control* next = NextInTabCycle(control.Parent(), &control, false))
    next->SetFocus();
  else if (GetFocus() == HandleOf(control))
    SetFocus(form.hwnd);
}
}  // namespace

void Control::SetVisible(bool visible) {
  ShowWindow(native_->hwnd, visible ? SW_SHOWNA : SW_HIDE);
  if (!visible) passFocusOn(*this);
}

bool Control::Enabled() const { return IsWindowEnabled(native_->hwnd) != FALSE; }

void Control::SetEnabled(bool enabled) {
  EnableWindow(native_->hwnd, enabled ? TRUE : FALSE);
  if (!enabled) passFocusOn(*this);
}

void Control::SetBackColor(Color color) {
  native_->backColor = color;
  if (native_->backBrush) DeleteObject(native_->backBrush);
  native_->backBrush =
      color.kind == Color::Kind::Rgb ? CreateSolidBrush(ToColorRef(color)) : nullptr;
  InvalidateRect(native_->hwnd, nullptr, TRUE);
}

void Control::SetTabIndex(int index) {
  tabIndex_ = index;
  parent_.ApplyTabOrder();
}

bool Control::CanTakeFocus() const { return native_->takesFocus && Visible() && Enabled(); }

void Control::SetFocus() {
  // As on Windows: a hidden or disabled control cannot be given the focus.
  if (!CanTakeFocus())
    throw automation::AutomationError(automation::ErrorNumber::InvalidProcedureCall);
  parent_.Native().focused = this;
  // A window not shown yet gets it when it shows.
  if (IsWindowVisible(parent_.Native().hwnd)) ::SetFocus(native_->hwnd);
}

}  // namespace plexidune::forms

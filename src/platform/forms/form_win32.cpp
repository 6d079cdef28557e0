// A window over a top-level Win32 window of the program's own class: the frame from the
// border style and the title-bar boxes, the client area in twips, the routing of the
// controls' notifications, colours and timers, and the focus kept while it is inactive.
#include <algorithm>
#include <map>

#include "platform/automation/automation_error.h"
#include "platform/forms/control.h"
#include "platform/forms/end.h"
#include "platform/forms/event.h"
#include "platform/forms/form.h"
#include "platform/forms/native_control_win32.h"
#include "platform/forms/twips.h"

namespace plexidune::forms {
namespace {

std::map<HWND, Form*>& forms() {
  static std::map<HWND, Form*> value;
  return value;
}

HBRUSH backgroundOf(const NativeControl& native) {
  if (native.backBrush) return native.backBrush;
  return GetSysColorBrush(native.backColor->systemIndex);
}

LRESULT handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  NativeControl* native = NativeOf(hwnd);
  switch (message) {
    case WM_COMMAND:
      if (NativeControl* child = NativeOf(reinterpret_cast<HWND>(lParam));
          child && child->command) {
        child->command(HIWORD(wParam));
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
      if (NativeControl* child = NativeOf(reinterpret_cast<HWND>(lParam));
          child && child->backColor) {
        SetBkColor(reinterpret_cast<HDC>(wParam), ToColorRef(*child->backColor));
        return reinterpret_cast<LRESULT>(backgroundOf(*child));
      }
      break;
    case WM_TIMER:
      DispatchTimer(wParam);
      return 0;
    case WM_CLOSE:
      // Closing the window ends the program; the window stays the form's until it goes.
      End();
      return 0;
    case WM_ACTIVATE:
      // Back to the control that had the focus when the window was left.
      if (LOWORD(wParam) != WA_INACTIVE && native && native->focused &&
          native->focused->CanTakeFocus()) {
        SetFocus(HandleOf(*native->focused));
        return 0;
      }
      break;
    case WM_KEYDOWN:
      if (wParam == VK_TAB && native && native->form) {
        if (Control* next = NextInTabCycle(*native->form, nullptr, GetKeyState(VK_SHIFT) < 0))
          next->SetFocus();
        return 0;
      }
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // No failure may cross the desktop's frames; the handlers' own are handled in RaiseEvent.
  try {
    return handle(hwnd, message, wParam, lParam);
  } catch (...) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

DWORD frameStyle(bool fixed, bool min, bool max) {
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  if (!fixed) style |= WS_THICKFRAME;
  if (min) style |= WS_MINIMIZEBOX;
  if (max) style |= WS_MAXIMIZEBOX;
  return style;
}

LONG_PTR styleOf(HWND hwnd) { return GetWindowLongPtrW(hwnd, GWL_STYLE); }

}  // namespace

const wchar_t* FormWindowClass() {
  static const wchar_t* name = [] {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = FormProc;
    cls.hInstance = ProgramInstance();
    cls.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = L"PlexiduneForm";
    RegisterClassExW(&cls);
    return L"PlexiduneForm";
  }();
  return name;
}

Form* FormOf(HWND hwnd) {
  auto it = forms().find(hwnd);
  return it == forms().end() ? nullptr : it->second;
}

HWND HandleOf(const Form& form) { return form.Native().hwnd; }

Form::Form() : native_(std::make_unique<NativeControl>()), handle_(0) {
  native_->form = this;
  native_->hwnd =
      CreateWindowExW(0, FormWindowClass(), L"", frameStyle(false, true, true), CW_USEDEFAULT,
                      CW_USEDEFAULT, 320, 240, nullptr, nullptr, ProgramInstance(), native_.get());
  if (!native_->hwnd) throw automation::AutomationError(7, u"Out of memory");
  // Window handles keep to 32 bits, also in 64-bit programs, so the program's 32-bit
  // handle is the window's own.
  handle_ = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(native_->hwnd));
  forms()[native_->hwnd] = this;
  RECT client{};
  GetClientRect(native_->hwnd, &client);
  native_->clientPixels = {client.right, client.bottom};
}

Form::~Form() { forms().erase(native_->hwnd); }

Form* Form::FromHandle(std::int32_t handle) {
  return FormOf(reinterpret_cast<HWND>(static_cast<std::intptr_t>(handle)));
}

std::u16string Form::Caption() const { return WindowText(native_->hwnd); }

void Form::SetCaption(const std::u16string& caption) {
  SetWindowTextW(native_->hwnd, wide(caption));
}

float Form::ClientWidth() const {
  RECT r{};
  GetClientRect(native_->hwnd, &r);
  return PixelsToTwips(r.right);
}
float Form::ClientHeight() const {
  RECT r{};
  GetClientRect(native_->hwnd, &r);
  return PixelsToTwips(r.bottom);
}

namespace {
// The frame around a client area of the form's size, as the styles draw it.
void fitFrameToClient(NativeControl& native) {
  HWND hwnd = native.hwnd;
  RECT r{0, 0, native.clientPixels.cx, native.clientPixels.cy};
  AdjustWindowRectEx(&r, static_cast<DWORD>(styleOf(hwnd)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
  SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
}  // namespace

void Form::SetClientSize(float width, float height) {
  native_->clientPixels = {TwipsToPixels(width), TwipsToPixels(height)};
  fitFrameToClient(*native_);
}

void Form::SetBorderStyle(BorderStyle style) {
  fixedBorder_ = style == BorderStyle::FixedSingle;
  ApplyWindowFlags();
}

void Form::SetMinButton(bool shown) {
  minButton_ = shown;
  ApplyWindowFlags();
}

void Form::SetMaxButton(bool shown) {
  maxButton_ = shown;
  ApplyWindowFlags();
}

void Form::ApplyWindowFlags() {
  HWND hwnd = native_->hwnd;
  LONG_PTR visible = styleOf(hwnd) & WS_VISIBLE;
  SetWindowLongPtrW(
      hwnd, GWL_STYLE,
      static_cast<LONG_PTR>(frameStyle(fixedBorder_, minButton_, maxButton_)) | visible);
  // The client area keeps its size: the frame grows or shrinks around it.
  fitFrameToClient(*native_);
}

bool Form::Resizable() const { return (styleOf(native_->hwnd) & WS_THICKFRAME) != 0; }
bool Form::HasMinButton() const { return (styleOf(native_->hwnd) & WS_MINIMIZEBOX) != 0; }
bool Form::HasMaxButton() const { return (styleOf(native_->hwnd) & WS_MAXIMIZEBOX) != 0; }
bool Form::HasCloseButton() const { return (styleOf(native_->hwnd) & WS_SYSMENU) != 0; }

void Form::SetIcon(const std::string& resource) {
  // The program file carries the icon under its file's name: "plexidune.ico" is the icon
  // resource PLEXIDUNE_ICO.
  std::string name = resource.substr(resource.find_last_of("/\\") + 1);
  std::wstring id;
  for (char c : name) {
    char up = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    id += static_cast<wchar_t>(up == '.' ? '_' : up);
  }
  for (auto [which, cx, cy] : {std::tuple{ICON_BIG, SM_CXICON, SM_CYICON},
                               std::tuple{ICON_SMALL, SM_CXSMICON, SM_CYSMICON}}) {
    HANDLE icon = LoadImageW(ProgramInstance(), id.c_str(), IMAGE_ICON, GetSystemMetrics(cx),
                             GetSystemMetrics(cy), LR_SHARED);
    if (icon) SendMessageW(native_->hwnd, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
  }
}

void Form::SetStartUpPosition(StartUpPosition position) {
  if (position != StartUpPosition::CenterScreen) return;
  RECT area{}, frame{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  GetWindowRect(native_->hwnd, &frame);
  int width = frame.right - frame.left, height = frame.bottom - frame.top;
  SetWindowPos(native_->hwnd, nullptr, area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

float Form::Left() const {
  RECT r{};
  GetWindowRect(native_->hwnd, &r);
  return PixelsToTwips(r.left);
}
float Form::Top() const {
  RECT r{};
  GetWindowRect(native_->hwnd, &r);
  return PixelsToTwips(r.top);
}

void Form::MoveToPixels(int x, int y) {
  SetWindowPos(native_->hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::ResizeToPixels(int width, int height) {
  SetWindowPos(native_->hwnd, nullptr, 0, 0, std::max(width, 0), std::max(height, 0),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client{};
  GetClientRect(native_->hwnd, &client);
  native_->clientPixels = {client.right, client.bottom};
}

bool Form::TopMost() const {
  return (GetWindowLongPtrW(native_->hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

void Form::SetTopMost(bool topMost) {
  SetWindowPos(native_->hwnd, topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Form::RaiseLoad() { RaiseEvent(load_); }

void Form::Show() {
  ApplyTabOrder();
  HWND hwnd = native_->hwnd;
  bool first = !IsWindowVisible(hwnd);
  ShowWindow(hwnd, SW_SHOW);
  SetForegroundWindow(hwnd);
  if (!first) return;
  Control* active = native_->focused;
  if (active && active->CanTakeFocus()) {
    SetFocus(HandleOf(*active));
    return;
  }
  for (Control* control : InTabOrder()) {
    if (control->CanTakeFocus()) {
      control->SetFocus();
      break;
    }
  }
}

bool Form::Shown() const { return IsWindowVisible(native_->hwnd) != FALSE; }

Control* Form::ActiveControl() const { return native_->focused; }

std::vector<Control*> Form::InTabOrder() const {
  std::vector<Control*> ordered = controls_;
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
  return ordered;
}

std::vector<Control*> Form::TabCycle() const {
  std::vector<Control*> cycle;
  for (Control* control : InTabOrder())
    if (control->CanTakeFocus()) cycle.push_back(control);
  return cycle;
}

void Form::Register(Control* control) { controls_.push_back(control); }

void Form::Unregister(Control* control) { std::erase(controls_, control); }

// The Tab key walks the order of TabIndex itself (see the controls' keyboard handling),
// so the windows' z-order, which the dialog manager would walk, need not follow it.
void Form::ApplyTabOrder() {}

}  // namespace plexidune::forms

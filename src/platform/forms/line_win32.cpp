// A line over a small window of its own class that covers the line's extent, paints it one
// pixel wide in the window text colour and lets the mouse through.
#include <algorithm>
#include <cstdlib>

#include "platform/forms/line.h"
#include "platform/forms/native_control_win32.h"
#include "platform/forms/twips.h"

namespace plexidune::forms {
namespace {

LRESULT CALLBACK LineProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_ERASEBKGND:
      return 1;  // the form's background shows through
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      if (NativeControl* native = NativeOf(hwnd)) {
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, native->lineFrom.x, native->lineFrom.y, nullptr);
        LineTo(dc, native->lineTo.x, native->lineTo.y);
        SetPixel(dc, native->lineTo.x, native->lineTo.y, GetSysColor(COLOR_WINDOWTEXT));
        SelectObject(dc, old);
        DeleteObject(pen);
      }
      EndPaint(hwnd, &paint);
      return 0;
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

const wchar_t* lineClass() {
  static const wchar_t* name = [] {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = LineProc;
    cls.hInstance = ProgramInstance();
    cls.hbrBackground = nullptr;
    cls.lpszClassName = L"PlexiduneLine";
    RegisterClassExW(&cls);
    return L"PlexiduneLine";
  }();
  return name;
}

std::unique_ptr<NativeControl> makeLine(Form& parent) {
  auto native = std::make_unique<NativeControl>();
  CreateChildWindow(*native, parent, lineClass(), 0, WS_EX_TRANSPARENT);
  return native;
}

}  // namespace

Line::Line(Form& parent, std::string name) : Control(parent, std::move(name), makeLine(parent)) {}

void Line::SetPoints(float x1, float y1, float x2, float y2) {
  x1_ = x1, y1_ = y1, x2_ = x2, y2_ = y2;
  POINT a{TwipsToPixels(x1), TwipsToPixels(y1)}, b{TwipsToPixels(x2), TwipsToPixels(y2)};
  POINT topLeft{std::min(a.x, b.x), std::min(a.y, b.y)};
  NativeControl& native = Native();
  native.lineFrom = {a.x - topLeft.x, a.y - topLeft.y};
  native.lineTo = {b.x - topLeft.x, b.y - topLeft.y};
  // The end point is drawn too, so the window is one pixel larger than the distance.
  SetWindowPos(native.hwnd, nullptr, topLeft.x, topLeft.y, std::abs(a.x - b.x) + 1,
               std::abs(a.y - b.y) + 1, SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(native.hwnd, nullptr, TRUE);
}

}  // namespace plexidune::forms

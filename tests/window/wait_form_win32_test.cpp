// WaitForm drawn by the Win32 backend at the screen's resolution (96, 144 or 192 dots per
// inch, as the Wine prefix sets it): every text fits its control in the control's own font,
// and the title bar has room for the caption beside the icon and the close box.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "forms_test_support.h"
#include "platform/forms/end.h"
#include "platform/forms/native_control_win32.h"
#include "platform/forms/twips.h"
#include "window/wait_form.h"

using namespace plexidune;
using plexidune::window::WaitForm;

namespace {

struct Extent {
  int width = 0, height = 0;
};

// The text as the control draws it: in its font, wrapped at the given width when it wraps.
Extent textExtent(HWND hwnd, const std::wstring& text, int wrapWidth) {
  HDC dc = GetDC(hwnd);
  auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  HGDIOBJ old = SelectObject(dc, font);
  RECT r{0, 0, wrapWidth > 0 ? wrapWidth : 0, 0};
  UINT flags = DT_CALCRECT | DT_NOPREFIX | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, flags);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return {r.right - r.left, r.bottom - r.top};
}

std::wstring textOf(HWND hwnd) {
  wchar_t buffer[256] = {};
  GetWindowTextW(hwnd, buffer, 256);
  return buffer;
}

SIZE clientOf(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return {r.right, r.bottom};
}

// The square the desktop draws for a check box at this resolution: a check box drawn with
// room to spare, and the extent of what differs from its background.
SIZE checkMarkSize(HWND parent) {
  const int side = 200;
  HWND probe = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | BS_3STATE, 0, 0, side, side, parent,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(probe, WM_SETFONT, reinterpret_cast<WPARAM>(forms::DefaultFont()), FALSE);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, side, side);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, side, side};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  SendMessageW(probe, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
  COLORREF background = GetPixel(dc, side - 1, side - 1);
  RECT drawn{side, side, -1, -1};
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      if (GetPixel(dc, x, y) != background) {
        drawn.left = std::min<LONG>(drawn.left, x), drawn.right = std::max<LONG>(drawn.right, x);
        drawn.top = std::min<LONG>(drawn.top, y), drawn.bottom = std::max<LONG>(drawn.bottom, y);
      }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  DestroyWindow(probe);
  if (drawn.right < 0) return {0, 0};
  return {drawn.right - drawn.left + 1, drawn.bottom - drawn.top + 1};
}

class WaitFormWin32Test : public ::testing::Test {
 protected:
  void SetUp() override { forms::for_tests::ResetEnded(); }
  void TearDown() override { forms::for_tests::ResetEnded(); }
  forms::for_tests::MessageBoxLog boxes;
};

TEST_F(WaitFormWin32Test, NothingIsClippedAtTheScreensResolution) {
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // A run for another resolution says which: a prefix that did not take it is a failure,
  // not a second run at 96.
  if (const char* expected = std::getenv("PLEXIDUNE_EXPECT_DPI")) {
    ASSERT_EQ(dpi, std::atoi(expected));
  }
  ASSERT_FLOAT_EQ(forms::TwipsPerPixel(), 1440.0f / static_cast<float>(dpi));

  WaitForm form;
  form.RaiseLoad();
  form.Show();
  // One line each: the hint in its label, the captions on their buttons.
  for (const forms::Control* label : {static_cast<const forms::Control*>(&form.Label2)}) {
    HWND hwnd = forms::HandleOf(*label);
    Extent text = textExtent(hwnd, textOf(hwnd), clientOf(hwnd).cx);
    EXPECT_LE(text.height, clientOf(hwnd).cy) << label->Name() << " at " << dpi << " dpi";
    Extent line = textExtent(hwnd, textOf(hwnd), 0);
    EXPECT_LE(line.width, clientOf(hwnd).cx) << label->Name() << " wraps at " << dpi << " dpi";
  }
  for (const forms::CommandButton* button : {&form.Command1, &form.Command2}) {
    HWND hwnd = forms::HandleOf(*button);
    Extent text = textExtent(hwnd, textOf(hwnd), 0);
    // The button's 3-D edge and the focus rectangle take a few pixels on every side.
    int edge = GetSystemMetrics(SM_CXEDGE) + 1;
    EXPECT_LE(text.width + 2 * edge, clientOf(hwnd).cx) << button->Name() << " at " << dpi;
    EXPECT_LE(text.height + 2 * edge, clientOf(hwnd).cy) << button->Name() << " at " << dpi;
  }
  // The check box's caption wraps inside its narrow label; the window's edge cuts the label
  // itself, not its text.
  {
    HWND hwnd = forms::HandleOf(form.Label3);
    Extent text = textExtent(hwnd, textOf(hwnd), clientOf(hwnd).cx);
    EXPECT_LE(text.height, clientOf(hwnd).cy) << "Label3 at " << dpi;
  }
  // A line of the path box's font inside the box, and the check mark inside its box.
  {
    HWND hwnd = forms::HandleOf(form.Text1);
    form.Text1.SetText(u"C:\\talks\\会议 2024.ppt");
    Extent text = textExtent(hwnd, textOf(hwnd), 0);
    RECT format{};
    SendMessageW(hwnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    EXPECT_LE(text.height, clientOf(hwnd).cy) << "Text1 at " << dpi;
    EXPECT_GT(format.bottom - format.top, 0) << "Text1 at " << dpi;
  }
  {
    SIZE box = clientOf(forms::HandleOf(form.Check1));
    SIZE mark = checkMarkSize(forms::HandleOf(form));
    EXPECT_GT(mark.cx, 0);
    EXPECT_LE(mark.cx, box.cx) << "Check1 at " << dpi;
    EXPECT_LE(mark.cy, box.cy) << "Check1 at " << dpi;
  }
  // The caption beside the icon and the close box, in the title bar's own font.
  {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT caption = CreateFontIndirectW(&metrics.lfCaptionFont);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, caption);
    std::wstring title = textOf(forms::HandleOf(form));
    SIZE text{};
    GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &text);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(caption);
    RECT window{};
    GetWindowRect(forms::HandleOf(form), &window);
    int boxes = GetSystemMetrics(SM_CXSMICON) + 2 * metrics.iCaptionWidth;
    EXPECT_LE(text.cx + boxes, window.right - window.left) << "the caption at " << dpi;
  }
  forms::End();
}

}  // namespace

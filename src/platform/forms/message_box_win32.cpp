// Message boxes through MessageBoxW: OK only, no icon, the application's title as caption,
// modal to the program's window and above it when that window is topmost.
#include <windows.h>

#include "platform/forms/message_box.h"
#include "platform/forms/native_control_win32.h"

namespace plexidune::forms {
namespace {

std::u16string& title() {
  static std::u16string value;
  return value;
}

for_tests::MessageBoxObserver& observer() {
  static for_tests::MessageBoxObserver value;
  return value;
}

// The box belongs to the window the user sees: the active one, or else a shown form.
BOOL CALLBACK findShownForm(HWND hwnd, LPARAM found) {
  if (FormOf(hwnd) && IsWindowVisible(hwnd)) {
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
  }
  return TRUE;
}

HWND owner() {
  HWND active = GetActiveWindow();
  if (active && FormOf(active) && IsWindowVisible(active)) return active;
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findShownForm, reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

void SetAppTitle(std::u16string value) { title() = std::move(value); }
const std::u16string& AppTitle() { return title(); }

void MsgBox(const std::u16string& prompt) {
  if (observer()) {
    observer()(prompt, title());
    return;
  }
  HWND window = owner();
  // Without a window shown yet (the advice before the first Show) the box is modal to
  // the whole program and comes to the front by itself.
  UINT style = MB_OK | (window ? MB_APPLMODAL : MB_TASKMODAL | MB_SETFOREGROUND);
  if (window && (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST)) style |= MB_TOPMOST;
  MessageBoxW(window, wide(prompt), wide(title()), style);
}

void for_tests::SetMessageBoxObserver(MessageBoxObserver value) { observer() = std::move(value); }

}  // namespace plexidune::forms

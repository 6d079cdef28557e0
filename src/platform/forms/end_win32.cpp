// The end of the program: a flag every event checks, the program's windows hidden, and the
// message loop told to return.
#include <windows.h>

#include "platform/forms/end.h"
#include "platform/forms/native_control_win32.h"

namespace plexidune::forms {
namespace {

bool ended = false;

BOOL CALLBACK hideForm(HWND hwnd, LPARAM) {
  if (FormOf(hwnd)) ShowWindow(hwnd, SW_HIDE);
  return TRUE;
}

}  // namespace

void End() {
  ended = true;
  EnumThreadWindows(GetCurrentThreadId(), hideForm, 0);
  PostQuitMessage(0);
}

bool Ended() { return ended; }

void for_tests::ResetEnded() {
  ended = false;
  // The next message loop of the test program must not see the last one's end.
  MSG message;
  while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

}  // namespace plexidune::forms

// SetWindowPos on the forms layer's windows: the handle names a window, topmost is the
// toolkit's stay-on-top, the position and size are the window's outer ones.
#include "platform/forms/form.h"
#include "platform/user32/user32.h"

namespace plexidune {

std::int32_t SetWindowPos(std::int32_t hWnd, std::int32_t hWndInsertAfter, std::int32_t X,
                          std::int32_t Y, std::int32_t cx, std::int32_t cy, std::int32_t wFlags) {
  forms::Form* window = forms::Form::FromHandle(hWnd);
  if (!window) return 0;
  if (!(wFlags & SWP_NOZORDER)) {
    if (hWndInsertAfter == HWND_TOPMOST) window->SetTopMost(true);
    if (hWndInsertAfter == HWND_NOTOPMOST) window->SetTopMost(false);
  }
  if (!(wFlags & SWP_NOMOVE)) window->MoveToPixels(X, Y);
  if (!(wFlags & SWP_NOSIZE)) window->ResizeToPixels(cx, cy);
  return 1;
}

}  // namespace plexidune

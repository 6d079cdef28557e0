// SetWindowPos as the program declares it, handed to user32's own: the program's 32-bit
// handles are the windows' handles, and HWND_TOPMOST (-1) stays -1 when widened.
// The program's declaration comes first: <windows.h> then defines the same names as macros.
#include <windows.h>

#include "platform/user32/user32.h"

namespace plexidune {

std::int32_t SetWindowPos(std::int32_t hWnd, std::int32_t hWndInsertAfter, std::int32_t X,
                          std::int32_t Y, std::int32_t cx, std::int32_t cy, std::int32_t wFlags) {
  auto window = [](std::int32_t handle) {
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(handle));
  };
  return ::SetWindowPos(window(hWnd), window(hWndInsertAfter), X, Y, cx, cy,
                        static_cast<UINT>(wFlags));
}

}  // namespace plexidune

// SetWindowPos as the program declares it, handed to user32's own: the 32-bit handles the
// program keeps are the desktop's window handles, which Windows keeps within 32 bits.

// The program's own declarations come first: windows.h then defines the same names as
// macros, which this file does not use.
// clang-format off
#include "platform/user32/user32.h"
#include <windows.h>
// clang-format on

namespace plexidune {

std::int32_t SetWindowPos(std::int32_t hWnd, std::int32_t hWndInsertAfter, std::int32_t X,
                          std::int32_t Y, std::int32_t cx, std::int32_t cy, std::int32_t wFlags) {
  // Sign-extended, as the 32-bit value reaches a 64-bit program's handle: HWND_TOPMOST is -1.
  auto handle = [](std::int32_t value) {
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(value));
  };
  return ::SetWindowPos(handle(hWnd), handle(hWndInsertAfter), X, Y, cx, cy,
                        static_cast<UINT>(wFlags))
             ? 1
             : 0;
}

}  // namespace plexidune

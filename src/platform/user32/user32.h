// The desktop's window function the program calls, declared as the program declares it:
// seven 32-bit integers, all by value.
#pragma once

#include <cstdint>

namespace plexidune {

constexpr std::int32_t HWND_TOPMOST = -1;
constexpr std::int32_t HWND_NOTOPMOST = -2;
constexpr std::int32_t SWP_NOSIZE = 0x0001;
constexpr std::int32_t SWP_NOMOVE = 0x0002;
constexpr std::int32_t SWP_NOZORDER = 0x0004;

// Places the window `hWnd`: in the z-order after `hWndInsertAfter` (HWND_TOPMOST keeps
// it above every window that is not topmost itself), its outer top-left corner at X, Y
// and its outer size cx by cy, in pixels; flags leave parts as they are. Non-zero on
// success, 0 for a handle that names no window.
std::int32_t SetWindowPos(std::int32_t hWnd, std::int32_t hWndInsertAfter, std::int32_t X,
                          std::int32_t Y, std::int32_t cx, std::int32_t cy, std::int32_t wFlags);

}  // namespace plexidune

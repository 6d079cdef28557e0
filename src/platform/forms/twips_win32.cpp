// Twips against the screen's resolution, which the program, declared DPI-aware, sees as
// it is (96, 144, 192 dots per inch ...).
#include <windows.h>

#include <cmath>

#include "platform/forms/twips.h"

namespace plexidune::forms {

float TwipsPerPixel() {
  // One resolution for the program's life: the desktop's when it started.
  static const int dpi = [] {
    HDC screen = GetDC(nullptr);
    int value = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return value > 0 ? value : 96;
  }();
  return static_cast<float>(1440.0 / dpi);
}

int TwipsToPixels(float twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel())); }

float PixelsToTwips(int pixels) { return static_cast<float>(pixels) * TwipsPerPixel(); }

}  // namespace plexidune::forms

// SetWindowPos on a window of the forms layer: the handle names the window, HWND_TOPMOST
// keeps it on top, the flags leave parts as they are.
#include <gtest/gtest.h>

#include "platform/forms/form.h"
#include "platform/forms/twips.h"
#include "platform/user32/user32.h"

using namespace plexidune;

namespace {

TEST(SetWindowPos, MakesTheWindowTopmostAndMovesItKeepingItsSize) {
  forms::Form window;
  window.SetBorderStyle(forms::BorderStyle::FixedSingle);
  window.SetClientSize(5730, 1125);
  window.MoveToPixels(300, 200);
  EXPECT_FALSE(window.TopMost());
  EXPECT_NE(SetWindowPos(window.hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE), 0);
  EXPECT_TRUE(window.TopMost());
  EXPECT_FLOAT_EQ(window.Left(), 0);
  EXPECT_FLOAT_EQ(window.Top(), 0);
  EXPECT_NEAR(window.ClientWidth(), 5730, forms::TwipsPerPixel());
  EXPECT_NEAR(window.ClientHeight(), 1125, forms::TwipsPerPixel());
}

TEST(SetWindowPos, FlagsLeaveThePlaceTheSizeAndTheOrderAlone) {
  forms::Form window;
  window.SetClientSize(1500, 1500);
  window.MoveToPixels(40, 50);
  SetWindowPos(window.hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_FALSE(window.TopMost());
  EXPECT_FLOAT_EQ(window.Left(), 40 * forms::TwipsPerPixel());
  SetWindowPos(window.hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  EXPECT_TRUE(window.TopMost());
  SetWindowPos(window.hWnd(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  EXPECT_FALSE(window.TopMost());
  SetWindowPos(window.hWnd(), 0, 10, 20, 200, 100, SWP_NOZORDER);
  EXPECT_FLOAT_EQ(window.Left(), 10 * forms::TwipsPerPixel());
  EXPECT_FLOAT_EQ(window.ClientWidth(), 200 * forms::TwipsPerPixel()) << "no frame offscreen";
}

TEST(SetWindowPos, AHandleThatNamesNoWindowFails) {
  std::int32_t gone;
  {
    forms::Form window;
    gone = window.hWnd();
  }
  EXPECT_EQ(SetWindowPos(gone, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE), 0);
  EXPECT_EQ(SetWindowPos(0, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE), 0);
}

}  // namespace

// What the window's tests need of a forms backend, whichever draws the window (Qt, or
// Win32 under Wine): message boxes answered at once and recorded, drops delivered as the
// desktop delivers them, keys and clicks as a person gives them, and what the controls
// look like.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plexidune::forms {
class Control;
class Form;
}  // namespace plexidune::forms

namespace plexidune::forms::for_tests {

// While it lives, every message box is recorded and answered at once.
class MessageBoxLog {
 public:
  MessageBoxLog();
  ~MessageBoxLog();
  std::vector<std::u16string> prompts;
  std::vector<std::u16string> captions;
};

// A path of this computer as its desktop writes it: "/talks/a.ppt" stays so on Linux and
// becomes "C:\talks\a.ppt" on Windows. UTF-8.
std::string NativePath(const std::string& path);

// Drops onto the control, with the drag entering first, as a drag from another program
// arrives. Each returns whether the control took the drop.
// The files `paths` (NativePath'ed), in this order, as a file manager gives them.
bool DropFiles(Control& target, const std::vector<std::string>& paths);
// A text, as an editor drags a selection.
bool DropText(Control& target, const std::string& text);
// A remote address, as a browser drags a link.
bool DropAddress(Control& target, const std::string& url);

enum class Key { Tab, ShiftTab, Enter, Space };
// The key pressed and released while the form's focused control has the keyboard.
void PressKey(Form& form, Key key);
// A click of the left mouse button in the middle of the control.
void Click(Control& control);
// Runs the program's events until `done` or until the time is up; returns `done()`.
bool WaitFor(const std::function<bool()>& done, int milliseconds);

using Rgb = std::array<std::uint8_t, 3>;
// The colour the control's background is painted in, when it has one of its own.
std::optional<Rgb> BackColorOf(const Control& control);
// The desktop's colour number `index` (15 for COLOR_BTNFACE) as it stands now.
Rgb DesktopColor(int index);
// Whether the control has a one-pixel single border.
bool HasSingleBorder(const Control& control);
// Whether the control takes drops from other programs.
bool AcceptsDrops(const Control& control);
// The pixel sizes of the images the window's title bar and task bar can use.
std::vector<int> WindowIconSizes(const Form& form);
// The program's own icon: (size, bits per pixel) of each image, in its order, for the
// images that the desktop can load.
std::vector<std::pair<int, int>> ProgramIconImages();

}  // namespace plexidune::forms::for_tests

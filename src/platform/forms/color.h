// A control's colour: a red-green-blue value, or one of the desktop's own colours, which
// follows the desktop's scheme.
#pragma once

#include <cstdint>

namespace plexidune::forms {

struct Color {
  enum class Kind { Rgb, System };
  Kind kind = Kind::Rgb;
  std::uint8_t red = 0, green = 0, blue = 0;
  int systemIndex = 0;

  static constexpr Color Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {Kind::Rgb, r, g, b, 0};
  }
  static constexpr Color System(int index) { return {Kind::System, 0, 0, 0, index}; }
  bool operator==(const Color&) const = default;
};

// The desktop colours the window uses, by their Windows numbers. Where <windows.h> came
// first, its macros of the same names and numbers stand aside for these.
#pragma push_macro("COLOR_BTNFACE")
#pragma push_macro("COLOR_WINDOW")
#undef COLOR_BTNFACE
#undef COLOR_WINDOW
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_WINDOW = 5;
#pragma pop_macro("COLOR_WINDOW")
#pragma pop_macro("COLOR_BTNFACE")

}  // namespace plexidune::forms

// Looks up one property of a shape's Office drawing property tables (FOPT records).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/ppt/record.h"

namespace plexidune::formats::ppt {

class ShapeProperties {
 public:
  // Adds one FOPT, secondary or tertiary FOPT record; its instance counts its properties.
  void add(const Record& table) {
    if (held_ < kHeld)
      first_[held_++] = table;
    else
      more_.push_back(table);
  }

  // The value of property `id` (its low 14 bits), from the first table that has it.
  std::optional<std::uint32_t> find(std::uint16_t id) const;

 private:
  // A shape has at most its three tables, held in place: every shape of a file has some,
  // and a list on the heap for each would cost more than reading them. A damaged shape's
  // further tables go to `more_`.
  static constexpr std::size_t kHeld = 3;
  std::array<Record, kHeld> first_;
  std::size_t held_ = 0;
  std::vector<Record> more_;
};

namespace property {
inline constexpr std::uint16_t Pib = 0x0104;  // the picture a picture frame shows
inline constexpr std::uint16_t TableProperties = 0x03A0;
inline constexpr std::uint16_t TableRowProperties = 0x03A1;
}  // namespace property

}  // namespace plexidune::formats::ppt

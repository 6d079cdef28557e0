// The index argument every collection's Item takes: a number from 1, checked against the
// collection's size, refused in PowerPoint's words.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/automation/object.h"

namespace plexidune::powerpoint {

// The 0-based position for the 1-based Index argument of `where`'s Item, among `size` items.
std::size_t itemIndex(const automation::Arguments& args, std::size_t size,
                      std::u16string_view where);

}  // namespace plexidune::powerpoint

// How PowerPoint answers its yes-or-no and counting properties.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/automation/variant.h"

namespace plexidune::powerpoint {

// PowerPoint answers its yes-or-no properties as MsoTriState numbers: msoTrue -1, msoFalse 0.
inline automation::Variant msoBool(bool value) { return std::int32_t{value ? -1 : 0}; }
inline automation::Variant count(std::size_t n) { return static_cast<std::int32_t>(n); }

}  // namespace plexidune::powerpoint

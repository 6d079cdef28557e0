// The desktop's own words for one of its error codes, as Windows gives them to every
// program (FormatMessage), without the line break and full stop they end in.
#pragma once

#include <cstdint>
#include <string>

namespace plexidune::automation {

// Empty when the system has no text for the code. Windows only.
std::u16string systemMessage(std::uint32_t code);

}  // namespace plexidune::automation

// Shows a moment in one of the date and time formats a PowerPoint date field offers.
#pragma once

#include <cstdint>
#include <string>

#include "formats/ppt/presentation_reader.h"

namespace plexidune::formats::ppt {

// English (United States), the language of a text that names none.
inline constexpr std::uint16_t kUnitedStatesEnglish = 0x0409;

// `format` is the stored format index (0 = 12/21/2026 ... 12 = 8:05:09 AM, as English (United
// States) PowerPoint shows them); `language` a Windows language id: the index keeps its
// meaning (short date, long date, time, ...) in the language's own spelling, and languages
// the table does not know show as English (United States). An unknown index shows the short
// date.
std::u16string formatDateTime(int format, const ReadOptions& moment,
                              std::uint16_t language = kUnitedStatesEnglish);

}  // namespace plexidune::formats::ppt

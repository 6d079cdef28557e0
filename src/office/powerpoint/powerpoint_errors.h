// The failures PowerPoint reports to an automation client: its own error numbers and the
// shape of its messages ("View.GotoSlide : Integer out of range. ...").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/automation/automation_error.h"

namespace plexidune::powerpoint {

enum class PowerPointError : std::int32_t {
  InvalidRequest = -2147188160,   // 0x80048240: PowerPoint's own; requests and indexes refused
  Unspecified = -2147467259,      // E_FAIL: what a file that cannot be opened reports
  InvalidArgument = -2147024809,  // E_INVALIDARG: a value the member cannot take
  Disconnected = -2147417848,     // RPC_E_DISCONNECTED: a reference to an application that quit
};

// The error with PowerPoint's standard text for `error`.
automation::AutomationError powerPointError(PowerPointError error);
// The error with a text of the caller's, for failures whose text names a member or a file.
automation::AutomationError powerPointError(PowerPointError error, std::u16string description);

// "<where> : Invalid request.  <why>"
automation::AutomationError invalidRequest(std::u16string_view where, std::u16string_view why);
// "<where> : Integer out of range. <value> is not in the valid range of <low> to <high>."
automation::AutomationError integerOutOfRange(std::u16string_view where, std::int64_t value,
                                              std::int64_t low, std::int64_t high);
// "The specified value is out of range."
automation::AutomationError valueOutOfRange();
// "PowerPoint could not open "<file>": <reason>"
automation::AutomationError couldNotOpen(std::u16string_view file, std::u16string_view reason);

}  // namespace plexidune::powerpoint

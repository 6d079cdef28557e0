// PowerPoint's failure messages.
#include "office/powerpoint/powerpoint_errors.h"

#include "platform/automation/text.h"

namespace plexidune::powerpoint {

using automation::AutomationError;
using namespace std::literals;

namespace {

// A view of the text: the error is made with one copy of it, its length known beforehand.
std::u16string_view standardText(PowerPointError error) {
  switch (error) {
    case PowerPointError::InvalidRequest:
      return u"Invalid request."sv;
    case PowerPointError::Unspecified:
      return u"Unspecified error"sv;
    case PowerPointError::InvalidArgument:
      return u"The specified value is out of range."sv;
    case PowerPointError::Disconnected:
      return u"Automation error: the object invoked has disconnected from its clients."sv;
  }
  return u"Unspecified error"sv;
}

}  // namespace

AutomationError powerPointError(PowerPointError error) {
  return powerPointError(error, std::u16string(standardText(error)));
}

AutomationError powerPointError(PowerPointError error, std::u16string description) {
  return AutomationError(static_cast<std::int32_t>(error), std::move(description));
}

AutomationError invalidRequest(std::u16string_view where, std::u16string_view why) {
  // PowerPoint puts two spaces between "Invalid request." and its reason.
  return powerPointError(PowerPointError::InvalidRequest,
                         std::u16string(where) + u" : Invalid request.  " + std::u16string(why));
}

AutomationError integerOutOfRange(std::u16string_view where, std::int64_t value, std::int64_t low,
                                  std::int64_t high) {
  auto number = [](std::int64_t n) { return automation::utf16(std::to_string(n)); };
  return powerPointError(PowerPointError::InvalidRequest,
                         std::u16string(where) + u" : Integer out of range. " + number(value) +
                             u" is not in the valid range of " + number(low) + u" to " +
                             number(high) + u".");
}

AutomationError valueOutOfRange() { return powerPointError(PowerPointError::InvalidArgument); }

AutomationError couldNotOpen(std::u16string_view file, std::u16string_view reason) {
  return powerPointError(
      PowerPointError::Unspecified,
      u"PowerPoint could not open \"" + std::u16string(file) + u"\": " + std::u16string(reason));
}

}  // namespace plexidune::powerpoint

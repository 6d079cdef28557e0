// Automation errors and the run-time's standard texts for its own failures.
#include "platform/automation/automation_error.h"

#include "platform/automation/text.h"

namespace plexidune::automation {

std::u16string standardDescription(ErrorNumber number) {
  switch (number) {
    case ErrorNumber::InvalidProcedureCall:
      return u"Invalid procedure call or argument";
    case ErrorNumber::Overflow:
      return u"Overflow";
    case ErrorNumber::TypeMismatch:
      return u"Type mismatch";
    case ErrorNumber::ObjectVariableNotSet:
      return u"Object variable or With block variable not set";
    case ErrorNumber::InvalidUseOfNull:
      return u"Invalid use of Null";
    case ErrorNumber::ObjectRequired:
      return u"Object required";
    case ErrorNumber::CannotCreateObject:
      return u"ActiveX component can't create object";
    case ErrorNumber::NotSupported:
      return u"Object doesn't support this property or method";
    case ErrorNumber::NamedArgumentNotFound:
      return u"Named argument not found";
    case ErrorNumber::ArgumentNotOptional:
      return u"Argument not optional";
    case ErrorNumber::WrongNumberOfArguments:
      return u"Wrong number of arguments or invalid property assignment";
  }
  return u"Application-defined or object-defined error";
}

AutomationError::AutomationError(std::int32_t number, std::u16string description)
    : number_(number), description_(std::move(description)) {}

AutomationError::AutomationError(ErrorNumber number)
    : AutomationError(static_cast<std::int32_t>(number), standardDescription(number)) {}

AutomationError::AutomationError(ErrorNumber number, std::u16string description)
    : AutomationError(static_cast<std::int32_t>(number), std::move(description)) {}

const char* AutomationError::what() const noexcept {
  if (what_.empty() && !description_.empty()) {
    try {
      what_ = utf8(description_);
    } catch (...) {
      return "automation error";  // no memory left to convert the text
    }
  }
  return what_.c_str();
}

}  // namespace plexidune::automation

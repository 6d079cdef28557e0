// The one kind of failure an automation call has: a number and a description, as a
// late-bound Basic client sees them.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace plexidune::automation {

// The numbers a Basic client reports for the run-time's own failures.
enum class ErrorNumber : std::int32_t {
  InvalidProcedureCall = 5,
  Overflow = 6,
  TypeMismatch = 13,
  ObjectVariableNotSet = 91,
  InvalidUseOfNull = 94,
  ObjectRequired = 424,
  CannotCreateObject = 429,
  NotSupported = 438,  // object doesn't support this property or method
  NamedArgumentNotFound = 448,
  ArgumentNotOptional = 449,
  WrongNumberOfArguments = 450,
};

// A failure may be made and handled as a value, never thrown, so its text for `what()` is
// made only when something asks for it.
class AutomationError : public std::exception {
 public:
  // An application's own failure: its number and its text.
  AutomationError(std::int32_t number, std::u16string description);
  // One of the run-time's failures, with its standard text.
  explicit AutomationError(ErrorNumber number);
  // One of the run-time's failures, with a text of the caller's.
  AutomationError(ErrorNumber number, std::u16string description);

  std::int32_t number() const { return number_; }
  const std::u16string& description() const { return description_; }
  // The description in UTF-8.
  const char* what() const noexcept override;

 private:
  std::int32_t number_;
  std::u16string description_;
  mutable std::string what_;
};

// The standard text for a run-time failure number.
std::u16string standardDescription(ErrorNumber number);

}  // namespace plexidune::automation

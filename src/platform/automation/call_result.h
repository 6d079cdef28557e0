// The outcome of a late-bound call as a value: what it answered, or the failure it reported.
// A caller that expects a call may fail (a shape without a text frame, asked for its text)
// asks for this form, so the failure costs no more than an answer.
#pragma once

#include <type_traits>
#include <utility>
#include <variant>

#include "platform/automation/automation_error.h"
#include "platform/automation/variant.h"

namespace plexidune::automation {

class CallResult {
 public:
  CallResult() = default;  // succeeded, answering Empty
  // Succeeded with `value` (anything a Variant is made from).
  template <typename T>
  requires std::is_convertible_v<T, Variant> &&
      (!std::is_same_v<std::remove_cvref_t<T>, CallResult>)CallResult(T&& value)
      : outcome_(std::in_place_index<0>, std::forward<T>(value)) {}
  // Failed with `failure`.
  CallResult(AutomationError failure) : outcome_(std::in_place_index<1>, std::move(failure)) {}

  bool failed() const { return outcome_.index() == 1; }
  // The answer; only when the call succeeded.
  const Variant& value() const& { return std::get<0>(outcome_); }
  Variant&& value() && { return std::get<0>(std::move(outcome_)); }
  // The failure; only when the call failed.
  const AutomationError& failure() const& { return std::get<1>(outcome_); }
  AutomationError&& failure() && { return std::get<1>(std::move(outcome_)); }

  // The answer, or the failure thrown: the form of a caller that handles failure by unwinding.
  Variant valueOrThrow() && {
    if (failed()) throw std::get<1>(std::move(outcome_));
    return std::get<0>(std::move(outcome_));
  }

 private:
  std::variant<Variant, AutomationError> outcome_;
};

}  // namespace plexidune::automation

// The two ways a handler meets failure when it drives another application: it attempts
// every step once and goes on past a failing one, and a condition whose evaluation fails
// counts as true, so the steps it guards are attempted.
#pragma once

#include <optional>
#include <type_traits>

#include "platform/automation/automation_error.h"
#include "platform/automation/call_result.h"

namespace plexidune::automation {

// Runs one step. An automation failure abandons the rest of the step and is returned
// (nullopt when the step succeeded); the caller goes on with the next step. A step may
// throw its failure, or return a CallResult that holds it (the form that costs no throw).
template <typename Step>
std::optional<AutomationError> attempt(Step&& step) {
  try {
    if constexpr (std::is_same_v<std::invoke_result_t<Step&>, CallResult>) {
      CallResult result = step();
      if (result.failed()) return std::move(result).failure();
    } else {
      step();
    }
    return std::nullopt;
  } catch (const AutomationError& failure) {
    return failure;
  }
}

// Evaluates a condition; one that fails to evaluate counts as true. The test answers a
// truth value, or the CallResult of reading one, whose value then counts as a Basic `If`
// counts it (see isTrue).
template <typename Test>
bool conditionHolds(Test&& test) {
  try {
    if constexpr (std::is_same_v<std::invoke_result_t<Test&>, CallResult>) {
      CallResult result = test();
      return result.failed() || isTrue(result.value());
    } else {
      return static_cast<bool>(test());
    }
  } catch (const AutomationError&) {
    return true;
  }
}

}  // namespace plexidune::automation

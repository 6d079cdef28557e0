// An automation object reached by member name, as a late-bound client reaches an
// application's objects through their dispatch interface.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/call_result.h"
#include "platform/automation/variant.h"

namespace plexidune::automation {

enum class CallKind { Get, Put, Method };

// One argument of a call: by value, or by reference to the caller's own variable, which the
// callee may write; by position, or named (`FileName:=`).
class Argument {
 public:
  static Argument byValue(Variant value);
  static Argument byRef(Variant& variable);
  static Argument byRef(std::int32_t& variable);
  static Argument byRef(std::u16string& variable);

  Argument named(std::u16string name) &&;

  const Variant& value() const { return value_; }
  // The callee writes the argument: for one passed by reference, the caller's variable
  // (converted to its type, which can fail with a type mismatch).
  void assign(const Variant& value);

  bool isByRef() const { return static_cast<bool>(writeBack_); }
  // By reference to a Variant variable, which takes a value of any kind; the other
  // variables keep their own kind, as a typed variable of a Basic client does.
  bool refersToVariant() const { return refersToVariant_; }
  bool isNamed() const { return !name_.empty(); }
  const std::u16string& name() const { return name_; }

 private:
  Variant value_;
  std::function<void(const Variant&)> writeBack_;
  bool refersToVariant_ = false;
  std::u16string name_;
};

using Arguments = std::vector<Argument>;

class Object {
 public:
  virtual ~Object() = default;

  // Calls `member` (matched without regard to case; empty names the default member). For
  // a property put, the value is the last argument. Failures throw AutomationError.
  virtual Variant invoke(std::u16string_view member, CallKind kind, Arguments& args) = 0;

  // The same call with its failure returned instead of thrown, for callers that expect a
  // call may fail. Objects whose members report failures as values answer it without a
  // throw; for the others it catches what invoke throws.
  virtual CallResult tryInvoke(std::u16string_view member, CallKind kind, Arguments& args);

  // The object's class as the application names it, for traces and messages.
  virtual std::u16string className() const = 0;
};

}  // namespace plexidune::automation

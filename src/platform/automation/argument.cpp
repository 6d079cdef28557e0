// Arguments by value and by reference.
#include "platform/automation/automation_error.h"
#include "platform/automation/object.h"

namespace plexidune::automation {

Argument Argument::byValue(Variant value) {
  Argument a;
  a.value_ = std::move(value);
  return a;
}

Argument Argument::byRef(Variant& variable) {
  Argument a;
  a.value_ = variable;
  a.writeBack_ = [&variable](const Variant& v) { variable = v; };
  a.refersToVariant_ = true;
  return a;
}

Argument Argument::byRef(std::int32_t& variable) {
  Argument a;
  a.value_ = variable;
  a.writeBack_ = [&variable](const Variant& v) { variable = v.toInt32(); };
  return a;
}

Argument Argument::byRef(std::u16string& variable) {
  Argument a;
  a.value_ = variable;
  a.writeBack_ = [&variable](const Variant& v) { variable = v.toString(); };
  return a;
}

Argument Argument::named(std::u16string name) && {
  name_ = std::move(name);
  return std::move(*this);
}

void Argument::assign(const Variant& value) {
  if (writeBack_) writeBack_(value);
  value_ = value;
}

}  // namespace plexidune::automation

// Argument lookup for the members of an application's classes.
#include "platform/automation/member_table.h"

namespace plexidune::automation {

Argument* findArgument(Arguments& args, std::size_t position, std::u16string_view name) {
  std::size_t seen = 0;
  for (auto& a : args) {
    if (a.isNamed()) {
      if (!name.empty() && equalsIgnoringCase(a.name(), name)) return &a;
    } else if (seen++ == position) {
      return &a;
    }
  }
  return nullptr;
}

const Argument* findArgument(const Arguments& args, std::size_t position,
                             std::u16string_view name) {
  return findArgument(const_cast<Arguments&>(args), position, name);
}

const Variant& requireArgument(const Arguments& args, std::size_t position,
                               std::u16string_view name) {
  const Argument* a = findArgument(args, position, name);
  if (!a) throw AutomationError(ErrorNumber::ArgumentNotOptional);
  return a->value();
}

void checkGivenArguments(const Arguments& args, std::size_t maxPositional,
                         std::initializer_list<std::u16string_view> knownNames) {
  std::size_t positional = 0;
  for (const auto& a : args) {
    if (!a.isNamed()) {
      ++positional;
      continue;
    }
    bool known = false;
    for (auto n : knownNames) known = known || equalsIgnoringCase(n, a.name());
    if (!known) throw AutomationError(ErrorNumber::NamedArgumentNotFound);
  }
  if (positional > maxPositional) throw AutomationError(ErrorNumber::WrongNumberOfArguments);
}

}  // namespace plexidune::automation

// Starting an enumeration through `_NewEnum`.
#include "platform/automation/enumerator.h"

#include "platform/automation/automation_error.h"

namespace plexidune::automation {

Variant Enumerator::invoke(std::u16string_view, CallKind, Arguments&) {
  throw AutomationError(ErrorNumber::NotSupported);
}

CallResult Enumerator::tryInvoke(std::u16string_view, CallKind, Arguments&) {
  return AutomationError(ErrorNumber::NotSupported);
}

std::shared_ptr<Enumerator> enumerate(const ObjectRef& collection) {
  if (!collection) throw AutomationError(ErrorNumber::ObjectVariableNotSet);
  Arguments none;
  Variant result = collection->invoke(u"_NewEnum", CallKind::Get, none);
  auto enumerator =
      std::dynamic_pointer_cast<Enumerator>(result.isObject() ? result.toObject() : nullptr);
  if (!enumerator) throw AutomationError(ErrorNumber::NotSupported);
  return enumerator;
}

}  // namespace plexidune::automation

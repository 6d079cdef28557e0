// The non-throwing form of a call, for objects that answer only the throwing one.
#include "platform/automation/object.h"

namespace plexidune::automation {

CallResult Object::tryInvoke(std::u16string_view member, CallKind kind, Arguments& args) {
  try {
    return invoke(member, kind, args);
  } catch (AutomationError& failure) {
    return std::move(failure);
  }
}

}  // namespace plexidune::automation

// Late-bound calls along a member path such as "ActiveWindow.Selection.ShapeRange":
// each link is fetched afresh, by name, from the object before it.
#pragma once

#include <string_view>

#include "platform/automation/object.h"

namespace plexidune::automation {

// Reads the property at the end of `path`; `args` go to the last link. A failing link
// throws its AutomationError.
Variant get(const ObjectRef& target, std::u16string_view path, Arguments args = {});
// Sets the property at the end of `path` to `value`.
void put(const ObjectRef& target, std::u16string_view path, Variant value);
// Calls the method at the end of `path`; `args` go to it.
Variant call(const ObjectRef& target, std::u16string_view path, Arguments args = {});

// The same three with the failure of the first link that fails returned, not thrown: for
// calls the caller expects may fail.
CallResult tryGet(const ObjectRef& target, std::u16string_view path, Arguments args = {});
CallResult tryPut(const ObjectRef& target, std::u16string_view path, Variant value);
CallResult tryCall(const ObjectRef& target, std::u16string_view path, Arguments args = {});

// Shorthands for argument lists.
inline Argument byValue(Variant value) { return Argument::byValue(std::move(value)); }
template <typename T>
Argument byRef(T& variable) {
  return Argument::byRef(variable);
}

}  // namespace plexidune::automation

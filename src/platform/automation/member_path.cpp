// Walking a member path link by link, in either form of a call: the throwing one meets a
// failure where the object throws it, the other gets it back as a value.
#include "platform/automation/member_path.h"

#include <bit>
#include <cstring>

#include "platform/automation/automation_error.h"

namespace plexidune::automation {
namespace {

CallResult throwing(Object& object, std::u16string_view member, CallKind kind, Arguments& args) {
  return object.invoke(member, kind, args);
}

CallResult returning(Object& object, std::u16string_view member, CallKind kind, Arguments& args) {
  return object.tryInvoke(member, kind, args);
}

using Form = CallResult (*)(Object&, std::u16string_view, CallKind, Arguments&);

// Where the next link ends. Every call scans its whole path, so the scan looks for the
// dot's byte with memchr and checks that the unit it lies in is a dot.
std::size_t findDot(std::u16string_view path) {
  constexpr std::size_t kLowByte = std::endian::native == std::endian::little ? 0 : 1;
  const auto* bytes = reinterpret_cast<const unsigned char*>(path.data());
  const std::size_t size = path.size() * sizeof(char16_t);
  for (std::size_t from = 0; from < size;) {
    const void* hit = std::memchr(bytes + from, '.', size - from);
    if (!hit) break;
    const std::size_t at = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - bytes);
    if (at % 2 == kLowByte && path[at / 2] == u'.') return at / 2;
    from = at + 1;
  }
  return std::u16string_view::npos;
}

// Walks every link but the last as a property read without arguments, and calls the last
// link with `args`. The walk stops at the first link that fails.
CallResult walk(Form form, const ObjectRef& target, std::u16string_view path, CallKind kind,
                Arguments& args) {
  if (!target) return AutomationError(ErrorNumber::ObjectVariableNotSet);
  Object* current = target.get();
  ObjectRef held;  // keeps the link being called alive
  for (auto dot = findDot(path); dot != std::u16string_view::npos; dot = findDot(path)) {
    Arguments none;
    CallResult next = form(*current, path.substr(0, dot), CallKind::Get, none);
    if (next.failed()) return next;
    if (!next.value().isObject()) return AutomationError(ErrorNumber::ObjectRequired);
    held = std::move(next).value().toObject();
    if (!held) return AutomationError(ErrorNumber::ObjectVariableNotSet);
    current = held.get();
    path.remove_prefix(dot + 1);
  }
  return form(*current, path, kind, args);
}

// The argument list of a property write: the value, moved in (a list made from braces
// copies it).
Arguments valueArgument(Variant value) {
  Arguments args;
  args.push_back(Argument::byValue(std::move(value)));
  return args;
}

}  // namespace

Variant get(const ObjectRef& target, std::u16string_view path, Arguments args) {
  return walk(throwing, target, path, CallKind::Get, args).valueOrThrow();
}

void put(const ObjectRef& target, std::u16string_view path, Variant value) {
  Arguments args = valueArgument(std::move(value));
  walk(throwing, target, path, CallKind::Put, args).valueOrThrow();
}

Variant call(const ObjectRef& target, std::u16string_view path, Arguments args) {
  return walk(throwing, target, path, CallKind::Method, args).valueOrThrow();
}

CallResult tryGet(const ObjectRef& target, std::u16string_view path, Arguments args) {
  return walk(returning, target, path, CallKind::Get, args);
}

CallResult tryPut(const ObjectRef& target, std::u16string_view path, Variant value) {
  Arguments args = valueArgument(std::move(value));
  CallResult done = walk(returning, target, path, CallKind::Put, args);
  if (done.failed()) return done;
  return {};
}

CallResult tryCall(const ObjectRef& target, std::u16string_view path, Arguments args) {
  return walk(returning, target, path, CallKind::Method, args);
}

}  // namespace plexidune::automation

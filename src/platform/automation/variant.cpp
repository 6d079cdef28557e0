// Conversions between automation values, as a Basic client makes them.
#include "platform/automation/variant.h"

#include <limits>

#include "platform/automation/automation_error.h"
#include "platform/automation/object.h"
#include "platform/automation/text.h"

namespace plexidune::automation {
namespace {

// Default members may answer with objects that have default members of their own; a
// chain this long is a loop.
constexpr int kMaxDefaultDepth = 8;

Variant defaultValue(const ObjectRef& object, int depth) {
  if (!object) throw AutomationError(ErrorNumber::ObjectVariableNotSet);
  if (depth >= kMaxDefaultDepth) throw AutomationError(ErrorNumber::TypeMismatch);
  Arguments none;
  return object->invoke(u"", CallKind::Get, none);
}

// Plain decimal with optional surrounding blanks and sign, as CLng reads a string.
std::int64_t parseDecimal(const std::u16string& text) {
  std::size_t i = 0, end = text.size();
  while (i < end && (text[i] == u' ' || text[i] == u'\t')) ++i;
  while (end > i && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
  bool negative = false;
  if (i < end && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  if (i == end) throw AutomationError(ErrorNumber::TypeMismatch);
  std::int64_t value = 0;
  for (; i < end; ++i) {
    if (text[i] < u'0' || text[i] > u'9') throw AutomationError(ErrorNumber::TypeMismatch);
    value = value * 10 + (text[i] - u'0');
    if (value > (std::int64_t{1} << 40)) throw AutomationError(ErrorNumber::Overflow);
  }
  return negative ? -value : value;
}

template <typename T>
T narrow(std::int64_t value) {
  if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
    throw AutomationError(ErrorNumber::Overflow);
  return static_cast<T>(value);
}

}  // namespace

std::u16string Variant::toString() const { return toString(0); }
std::int32_t Variant::toInt32() const { return narrow<std::int32_t>(toInteger(0)); }
std::int16_t Variant::toInt16() const { return narrow<std::int16_t>(toInteger(0)); }
bool Variant::toBoolean() const { return toBoolean(0); }

std::u16string Variant::toString(int depth) const {
  switch (type()) {
    case Type::Empty:
      return {};
    case Type::Null:
      throw AutomationError(ErrorNumber::InvalidUseOfNull);
    case Type::Boolean:
      return std::get<BoolTag>(value_).value ? u"True" : u"False";
    case Type::Int16:
      return utf16(std::to_string(std::get<std::int16_t>(value_)));
    case Type::Int32:
      return utf16(std::to_string(std::get<std::int32_t>(value_)));
    case Type::String:
      return std::get<std::u16string>(value_);
    case Type::Object: {
      Variant value = defaultValue(std::get<ObjectRef>(value_), depth);
      // The default member's text is handed over, not copied once more.
      if (value.type() == Type::String) return std::get<std::u16string>(std::move(value.value_));
      return value.toString(depth + 1);
    }
  }
  throw AutomationError(ErrorNumber::TypeMismatch);
}

std::int64_t Variant::toInteger(int depth) const {
  switch (type()) {
    case Type::Empty:
      return 0;
    case Type::Null:
      throw AutomationError(ErrorNumber::InvalidUseOfNull);
    case Type::Boolean:
      return std::get<BoolTag>(value_).value ? -1 : 0;
    case Type::Int16:
      return std::get<std::int16_t>(value_);
    case Type::Int32:
      return std::get<std::int32_t>(value_);
    case Type::String:
      return parseDecimal(std::get<std::u16string>(value_));
    case Type::Object:
      return defaultValue(std::get<ObjectRef>(value_), depth).toInteger(depth + 1);
  }
  throw AutomationError(ErrorNumber::TypeMismatch);
}

bool Variant::toBoolean(int depth) const {
  switch (type()) {
    case Type::Boolean:
      return std::get<BoolTag>(value_).value;
    case Type::String: {
      const auto& s = std::get<std::u16string>(value_);
      if (equalsIgnoringCase(s, u"True")) return true;
      if (equalsIgnoringCase(s, u"False")) return false;
      return parseDecimal(s) != 0;
    }
    case Type::Object:
      return defaultValue(std::get<ObjectRef>(value_), depth).toBoolean(depth + 1);
    default:
      return toInteger(depth) != 0;
  }
}

ObjectRef Variant::toObject() const& {
  if (auto p = std::get_if<ObjectRef>(&value_)) return *p;
  throw AutomationError(ErrorNumber::TypeMismatch);
}

ObjectRef Variant::toObject() && {
  if (auto p = std::get_if<ObjectRef>(&value_)) return std::move(*p);
  throw AutomationError(ErrorNumber::TypeMismatch);
}

bool isTrue(const Variant& value) {
  if (value.isNull()) return false;
  return value.toBoolean();
}

}  // namespace plexidune::automation

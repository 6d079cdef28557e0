// The automation value: what every argument and every answer of a late-bound call is,
// with the conversions a Basic client makes between its kinds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace plexidune::automation {

class Object;
// A shared object reference: the object lives while any reference holds it, and a
// reference is released by clearing it (reset) or replacing it.
using ObjectRef = std::shared_ptr<Object>;

class Variant {
 public:
  enum class Type { Empty, Null, Boolean, Int16, Int32, String, Object };

  Variant() = default;  // Empty
  Variant(std::int16_t value) : value_(value) {}
  Variant(std::int32_t value) : value_(value) {}
  Variant(std::u16string value) : value_(std::move(value)) {}
  Variant(const char16_t* value) : value_(std::u16string(value)) {}
  Variant(ObjectRef value) : value_(std::move(value)) {}  // a null pointer is Nothing

  static Variant null() { return Variant(NullTag{}); }
  static Variant boolean(bool value) { return Variant(BoolTag{value}); }

  Type type() const { return static_cast<Type>(value_.index()); }
  bool isEmpty() const { return type() == Type::Empty; }
  bool isNull() const { return type() == Type::Null; }
  bool isObject() const { return type() == Type::Object; }

  // Conversions as CStr, CLng, CInt and CBool make them; an object converts through
  // its default member. A conversion that cannot be made throws AutomationError 13
  // (94 for Null, 6 for a number out of range).
  std::u16string toString() const;
  std::int32_t toInt32() const;
  std::int16_t toInt16() const;
  bool toBoolean() const;
  // `Set x = value`: the object held (Nothing included); anything else is a type mismatch.
  // A value about to be dropped hands its reference over instead of sharing it.
  ObjectRef toObject() const&;
  ObjectRef toObject() &&;

  friend bool operator==(const Variant& a, const Variant& b) { return a.value_ == b.value_; }

 private:
  struct NullTag {
    bool operator==(const NullTag&) const = default;
  };
  struct BoolTag {
    bool value;
    bool operator==(const BoolTag&) const = default;
  };
  explicit Variant(NullTag tag) : value_(tag) {}
  explicit Variant(BoolTag tag) : value_(tag) {}

  // `depth` counts the default members followed so far, to stop a loop of them.
  std::u16string toString(int depth) const;
  std::int64_t toInteger(int depth) const;
  bool toBoolean(int depth) const;

  std::variant<std::monostate, NullTag, BoolTag, std::int16_t, std::int32_t, std::u16string,
               ObjectRef>
      value_;
};

// The automation Boolean true is -1; false is 0.
constexpr std::int16_t kTrue = -1;
constexpr std::int16_t kFalse = 0;

// A condition test: zero, Null and Empty are false, any other number true; strings and
// objects are converted first (a failing conversion throws).
bool isTrue(const Variant& value);

}  // namespace plexidune::automation

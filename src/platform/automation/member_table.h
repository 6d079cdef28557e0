// How an application's class declares the members it answers: one static table per
// class, names matched without regard to case, and the generic failures (438, 450,
// 448) where a late-bound client expects them.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/automation/automation_error.h"
#include "platform/automation/call_result.h"
#include "platform/automation/object.h"
#include "platform/automation/text.h"

namespace plexidune::automation {

// The argument at `position` among the positional ones, or the one named `name`;
// nullopt when it was not given. A named argument that the member does not know is
// reported by checkArguments.
const Argument* findArgument(const Arguments& args, std::size_t position,
                             std::u16string_view name = {});
// The argument's value; error 449 when a required argument is missing.
const Variant& requireArgument(const Arguments& args, std::size_t position,
                               std::u16string_view name = {});
Argument* findArgument(Arguments& args, std::size_t position, std::u16string_view name = {});
// Error 450 when more than `maxPositional` positional arguments are given, 448 for a named
// argument outside `knownNames`.
void checkGivenArguments(const Arguments& args, std::size_t maxPositional,
                         std::initializer_list<std::u16string_view> knownNames);
// The same, inline for the usual call, which has no arguments to check.
inline void checkArguments(const Arguments& args, std::size_t maxPositional,
                           std::initializer_list<std::u16string_view> knownNames = {}) {
  if (!args.empty()) checkGivenArguments(args, maxPositional, knownNames);
}

template <typename Self>
class MemberTable {
 public:
  // A member answers a Variant, or a CallResult when it reports failures as values.
  using Getter = std::function<CallResult(Self&, Arguments&)>;
  using Putter = std::function<CallResult(Self&, Arguments&, const Variant&)>;

  // A property read, or a method: a late-bound client calls both the same way.
  MemberTable& get(std::u16string_view name, Getter getter) {
    entry(name).getter = std::move(getter);
    return *this;
  }
  MemberTable& method(std::u16string_view name, Getter getter) {
    return get(name, std::move(getter));
  }
  // A property write: `putter` returns nothing, or a CallResult.
  template <typename Put>
  MemberTable& put(std::u16string_view name, Put putter) {
    if constexpr (std::is_void_v<std::invoke_result_t<Put&, Self&, Arguments&, const Variant&>>) {
      entry(name).putter = [putter = std::move(putter)](Self& self, Arguments& index,
                                                        const Variant& value) -> CallResult {
        putter(self, index, value);
        return {};
      };
    } else {
      entry(name).putter = std::move(putter);
    }
    return *this;
  }
  // The member a default-value read (an object used as a string) calls.
  MemberTable& defaultMember(std::u16string_view name) {
    defaultMember_ = name;
    return *this;
  }

  // Calls the member; a name it does not have, or a kind of call the member does not take,
  // fails with 438. A member's own failure comes back as it reported it: as a value, or
  // thrown.
  CallResult invoke(Self& self, std::u16string_view member, CallKind kind, Arguments& args) const {
    const Entry* found = find(member.empty() ? std::u16string_view(defaultMember_) : member);
    if (!found) return AutomationError(ErrorNumber::NotSupported);
    if (kind == CallKind::Put) {
      if (!found->putter || args.empty()) return AutomationError(ErrorNumber::NotSupported);
      Variant value = args.back().value();
      Arguments index(args.begin(), args.end() - 1);
      return found->putter(self, index, value);
    }
    if (!found->getter) return AutomationError(ErrorNumber::NotSupported);
    return found->getter(self, args);
  }

 private:
  struct Entry {
    std::u16string name;
    std::uint32_t key;  // hashIgnoringCase(name), made once with the table
    Getter getter;
    Putter putter;
  };

  // Clients nearly always spell a member as the table does, so a lookup first looks for that
  // spelling, which costs a comparison of lengths per entry. Only a name spelt otherwise is
  // hashed, and compared letter by letter with the entries of the same key: no upper-cased
  // copy is made. Names differ in more than case, so the two searches find the same entry.
  const Entry* find(std::u16string_view name) const {
    for (const Entry& entry : entries_)
      if (entry.name.size() == name.size() &&
          std::memcmp(entry.name.data(), name.data(), name.size() * sizeof(char16_t)) == 0)
        return &entry;
    const std::uint32_t key = hashIgnoringCase(name);
    for (const Entry& entry : entries_)
      if (entry.key == key && equalsIgnoringCase(entry.name, name)) return &entry;
    return nullptr;
  }
  // The entry of `name`, made on its first mention: a property read and its write share one.
  Entry& entry(std::u16string_view name) {
    for (Entry& existing : entries_)
      if (equalsIgnoringCase(existing.name, name)) return existing;
    return entries_.emplace_back(Entry{std::u16string(name), hashIgnoringCase(name), {}, {}});
  }

  std::vector<Entry> entries_;
  std::u16string defaultMember_;
};

// Base for an application's class: `Self::members()` returns its static table. Both forms
// of a call reach the same members; a class that checks something before every call (that
// its application still runs, say) overrides tryInvoke, which the throwing form goes through.
template <typename Self>
class Dispatch : public Object {
 public:
  Variant invoke(std::u16string_view member, CallKind kind, Arguments& args) final {
    return tryInvoke(member, kind, args).valueOrThrow();
  }
  CallResult tryInvoke(std::u16string_view member, CallKind kind, Arguments& args) override {
    try {
      return Self::members().invoke(static_cast<Self&>(*this), member, kind, args);
    } catch (AutomationError& failure) {
      return std::move(failure);
    }
  }
};

}  // namespace plexidune::automation

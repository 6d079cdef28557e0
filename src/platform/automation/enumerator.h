// Walking a collection through its standard enumerator (`_NewEnum`), whose advance can
// itself fail.
#pragma once

#include <memory>
#include <optional>

#include "platform/automation/object.h"

namespace plexidune::automation {

class Enumerator : public Object {
 public:
  // The next item, or nullopt after the last. A failing advance throws AutomationError.
  virtual std::optional<Variant> next() = 0;

  // An enumerator has no members of its own for a late-bound client.
  Variant invoke(std::u16string_view member, CallKind kind, Arguments& args) override;
  CallResult tryInvoke(std::u16string_view member, CallKind kind, Arguments& args) override;
  std::u16string className() const override { return u"IEnumVARIANT"; }
};

// Starts an enumeration of `collection`: asks it for `_NewEnum`. Throws 91 for an empty
// reference and 438 when the collection offers no enumerator.
std::shared_ptr<Enumerator> enumerate(const ObjectRef& collection);

// An enumerator over a fixed list of items, for collections that hold their items.
class ListEnumerator : public Enumerator {
 public:
  explicit ListEnumerator(std::vector<Variant> items) : items_(std::move(items)) {}
  std::optional<Variant> next() override {
    if (position_ >= items_.size()) return std::nullopt;
    return items_[position_++];
  }

 private:
  std::vector<Variant> items_;
  std::size_t position_ = 0;
};

}  // namespace plexidune::automation

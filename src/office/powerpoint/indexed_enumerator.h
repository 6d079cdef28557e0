// The enumerator every collection hands out for `_NewEnum`: it walks the items the
// collection held when the enumeration started, making each item's object as it is reached.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "platform/automation/enumerator.h"
#include "platform/automation/recycled_objects.h"

namespace plexidune::powerpoint {

class IndexedEnumerator : public automation::Enumerator {
 public:
  using ItemMaker = std::function<automation::ObjectRef(std::size_t index)>;
  IndexedEnumerator(std::size_t count, ItemMaker item) : count_(count), item_(std::move(item)) {}

  std::optional<automation::Variant> next() override {
    if (position_ >= count_) return std::nullopt;
    return automation::Variant(item_(position_++));
  }

  static automation::ObjectRef over(std::size_t count, ItemMaker item) {
    return automation::makeObject<IndexedEnumerator>(count, std::move(item));
  }

 private:
  std::size_t count_;
  ItemMaker item_;
  std::size_t position_ = 0;
};

}  // namespace plexidune::powerpoint

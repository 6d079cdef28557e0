// PowerPoint's Shapes collection of a page, in the model's order (back to front).
#pragma once

#include "office/powerpoint/addresses.h"
#include "platform/automation/member_table.h"

namespace plexidune::powerpoint {

class Shapes : public automation::Dispatch<Shapes> {
 public:
  explicit Shapes(PageAddress page) : page_(std::move(page)) {}
  static const automation::MemberTable<Shapes>& members();
  std::u16string className() const override { return u"Shapes"; }

 private:
  PageAddress page_;
};

}  // namespace plexidune::powerpoint

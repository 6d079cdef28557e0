// PowerPoint's SlideRange object: the page a window's selection is on, or a slide's notes
// page.
#pragma once

#include "office/powerpoint/addresses.h"
#include "platform/automation/member_table.h"

namespace plexidune::powerpoint {

class SlideRange : public automation::Dispatch<SlideRange> {
 public:
  explicit SlideRange(PageAddress page) : page_(std::move(page)) {}
  static const automation::MemberTable<SlideRange>& members();
  std::u16string className() const override { return u"SlideRange"; }

 private:
  PageAddress page_;
};

}  // namespace plexidune::powerpoint

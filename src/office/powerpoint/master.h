// PowerPoint's Master object as a slide reaches it (Slide.Master): the slide master whose
// shapes show behind the slide's own.
#pragma once

#include "office/powerpoint/addresses.h"
#include "platform/automation/member_table.h"

namespace plexidune::powerpoint {

class Master : public automation::Dispatch<Master> {
 public:
  // `page` is the Page::Master page of the slide that asked.
  explicit Master(PageAddress page) : page_(std::move(page)) {}
  static const automation::MemberTable<Master>& members();
  std::u16string className() const override { return u"Master"; }

 private:
  PageAddress page_;
};

}  // namespace plexidune::powerpoint

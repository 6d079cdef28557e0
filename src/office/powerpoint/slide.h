// PowerPoint's Slide object: one slide of a presentation, its shapes, its notes page, its
// master, its footers and its comments.
#pragma once

#include <memory>
#include <string_view>

#include "office/powerpoint/addresses.h"
#include "platform/automation/member_table.h"

namespace plexidune::powerpoint {

class Slide : public automation::Dispatch<Slide> {
 public:
  Slide(std::shared_ptr<OpenPresentation> p, int slide)
      : presentation_(std::move(p)), slide_(slide) {}
  static const automation::MemberTable<Slide>& members();
  std::u16string className() const override { return u"Slide"; }

 private:
  // The slide's page or its notes page; `where` fails once the presentation is closed.
  PageAddress page(Page which, std::u16string_view where) const;

  std::shared_ptr<OpenPresentation> presentation_;
  int slide_;  // counted from 0
};

}  // namespace plexidune::powerpoint

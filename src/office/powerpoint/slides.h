// PowerPoint's Slides collection: a presentation's slides in presentation order.
#pragma once

#include <memory>

#include "office/powerpoint/open_presentation.h"
#include "platform/automation/member_table.h"

namespace plexidune::powerpoint {

class Slides : public automation::Dispatch<Slides> {
 public:
  explicit Slides(std::shared_ptr<OpenPresentation> p) : presentation_(std::move(p)) {}
  static const automation::MemberTable<Slides>& members();
  std::u16string className() const override { return u"Slides"; }

 private:
  std::shared_ptr<OpenPresentation> presentation_;
};

}  // namespace plexidune::powerpoint

// PowerPoint's Presentation object: one open presentation, its slides and its names. Once
// it is closed, every member refuses.
#pragma once

#include <memory>
#include <string_view>

#include "office/powerpoint/open_presentation.h"
#include "platform/automation/member_table.h"

namespace plexidune::powerpoint {

class Presentation : public automation::Dispatch<Presentation> {
 public:
  explicit Presentation(std::shared_ptr<OpenPresentation> p) : presentation_(std::move(p)) {}
  static const automation::MemberTable<Presentation>& members();
  std::u16string className() const override { return u"Presentation"; }

 private:
  // The presentation while it is open; `member` names the refused call once it is closed.
  const std::shared_ptr<OpenPresentation>& presentation(std::u16string_view member) const;

  std::shared_ptr<OpenPresentation> presentation_;
};

}  // namespace plexidune::powerpoint

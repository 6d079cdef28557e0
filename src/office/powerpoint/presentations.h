// PowerPoint's Presentations collection: the open presentations in the order opened, and
// Open, which reads a file into a new one.
#pragma once

#include <memory>

#include "office/powerpoint/application_state.h"
#include "platform/automation/member_table.h"

namespace plexidune::powerpoint {

class Presentations : public automation::Dispatch<Presentations> {
 public:
  explicit Presentations(std::shared_ptr<ApplicationState> state) : state_(std::move(state)) {}
  static const automation::MemberTable<Presentations>& members();
  std::u16string className() const override { return u"Presentations"; }

 private:
  automation::Variant open(automation::Arguments& args);

  std::shared_ptr<ApplicationState> state_;
};

}  // namespace plexidune::powerpoint

// PowerPoint's Application object: the way into the open presentations and the active
// window, over the state the process's instance holds.
#pragma once

#include <memory>

#include "office/powerpoint/application_state.h"
#include "platform/automation/member_table.h"

namespace plexidune::powerpoint {

class Application : public automation::Dispatch<Application> {
 public:
  explicit Application(std::shared_ptr<ApplicationState> state) : state_(std::move(state)) {}
  static const automation::MemberTable<Application>& members();
  std::u16string className() const override { return u"Application"; }

  // The state; a reference kept past Quit reaches an application that is no longer there,
  // and fails with RPC_E_DISCONNECTED.
  const std::shared_ptr<ApplicationState>& state() const;

 private:
  std::shared_ptr<ApplicationState> state_;
};

}  // namespace plexidune::powerpoint

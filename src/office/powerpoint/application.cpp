// The process's single instance, its registration with CreateObject, and its end.
#include "office/powerpoint/application.h"

#include "office/powerpoint/powerpoint_application.h"
#include "office/powerpoint/presentation.h"
#include "platform/automation/create_object.h"

namespace plexidune::powerpoint {

namespace {

struct Instance {
  std::shared_ptr<ApplicationState> state;
  automation::ObjectRef application;
};

// Holding the application here is what keeps presentations open after a client releases
// every reference, as PowerPoint stays running with its windows.
Instance& instance() {
  static Instance held;
  return held;
}

// The running instance; a new one when none runs or the last one has quit.
Instance& running() {
  Instance& held = instance();
  if (!held.application || held.state->hasQuit) {
    held.state = std::make_shared<ApplicationState>();
    held.application = std::make_shared<Application>(held.state);
  }
  return held;
}

}  // namespace

void registerPowerPoint() {
  automation::registerClass(u"Powerpoint.Application", [] { return running().application; });
}

void endInstance() {
  Instance& held = instance();
  if (held.state) held.state->quit();
  held = Instance{};
}

automation::ObjectRef openPresentationModel(formats::ppt::Presentation model,
                                            std::u16string fullName) {
  auto presentation = makeOpenPresentation(std::move(model), std::move(fullName));
  running().state->add(presentation, /*withWindow=*/true);
  return std::make_shared<Presentation>(presentation);
}

}  // namespace plexidune::powerpoint

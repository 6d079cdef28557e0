// The process's single instance, its registration with CreateObject, and its end.
#include "office/powerpoint/application.h"

#include "office/powerpoint/comments.h"
#include "office/powerpoint/document_window.h"
#include "office/powerpoint/group_shapes.h"
#include "office/powerpoint/headers_footers.h"
#include "office/powerpoint/master.h"
#include "office/powerpoint/placeholder_format.h"
#include "office/powerpoint/powerpoint_application.h"
#include "office/powerpoint/presentation.h"
#include "office/powerpoint/presentations.h"
#include "office/powerpoint/selection.h"
#include "office/powerpoint/shape.h"
#include "office/powerpoint/shape_range.h"
#include "office/powerpoint/shapes.h"
#include "office/powerpoint/slide.h"
#include "office/powerpoint/slide_range.h"
#include "office/powerpoint/slides.h"
#include "office/powerpoint/text_frame.h"
#include "office/powerpoint/text_range.h"
#include "office/powerpoint/view.h"
#include "platform/automation/create_object.h"

namespace plexidune::powerpoint {

namespace {

struct Instance {
  std::shared_ptr<ApplicationState> state;
  automation::ObjectRef application;
};

// What the host registered the program with, shared by its instances.
std::shared_ptr<Passwords>& registeredPasswords() {
  static std::shared_ptr<Passwords> passwords = std::make_shared<Passwords>();
  return passwords;
}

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
    held.state->passwords = registeredPasswords();
    held.application = std::make_shared<Application>(held.state);
  }
  return held;
}

// Makes every class's member table. A host registers the program before its runs, so the
// tables are made once for them all: the converter's workers, forked after registration,
// find them made instead of each making them again in its first run.
void makeMemberTables() {
  Application::members();
  Presentations::members();
  Presentation::members();
  DocumentWindow::members();
  View::members();
  Selection::members();
  Slides::members();
  Slide::members();
  SlideRange::members();
  Shapes::members();
  ShapeRange::members();
  Shape::members();
  GroupShapes::members();
  PlaceholderFormat::members();
  TextFrame::members();
  TextRange::members();
  Master::members();
  HeadersFooters::members();
  HeaderFooter::members();
  Comments::members();
  Comment::members();
}

}  // namespace

void registerPowerPoint(Passwords passwords) {
  registeredPasswords() = std::make_shared<Passwords>(std::move(passwords));
  makeMemberTables();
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

// The launch: each step attempted once; a failing step is skipped and the next attempted.
#include "conversion/launch.h"

#include "platform/automation/create_object.h"
#include "platform/automation/member_path.h"
#include "platform/automation/steps.h"

namespace plexidune::conversion {

using namespace automation;
using namespace std::literals;

void LaunchApplications(Run& run) {
  ObjectRef& WordApp = run.wordApp;
  ObjectRef& PowerPointApp = run.powerPointApp;
  std::u16string& PresentationPath = run.presentation;
  run.openFailure.reset();
  // A failed creation leaves the reference as it was: the assignment never happens.
  const auto wordFailure = attempt([&] { WordApp = CreateObject(u"Word.Application"); });
  run.wordStartFailure.reset();
  if (wordFailure) run.wordStartFailure = wordFailure->description();
  attempt([&] { return tryPut(WordApp, u"Visible"sv, Variant::boolean(true)); });
  attempt([&] { return tryCall(WordApp, u"Documents.Add"sv); });
  auto creationFailure = attempt([&] { PowerPointApp = CreateObject(u"Powerpoint.Application"); });
  attempt([&] { return tryPut(PowerPointApp, u"Visible"sv, Variant::boolean(true)); });
  // The path is taken before the call: Open is handed PresentationPath by reference.
  const std::u16string opening = PresentationPath;
  auto openFailure = attempt(
      [&] { return tryCall(PowerPointApp, u"Presentations.Open"sv, {byRef(PresentationPath)}); });
  if (!openFailure) {
    run.opened = opening;
    return;
  }
  run.openFailure = PowerPointApp ? openFailure->description()
                                  : u"the presentation program could not be started (" +
                                        (creationFailure ? creationFailure->description()
                                                         : openFailure->description()) +
                                        u")";
}

}  // namespace plexidune::conversion

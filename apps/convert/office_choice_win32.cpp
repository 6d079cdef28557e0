// The choice on Windows: the applications registered with COM as "Word.Application" and
// "Powerpoint.Application" where both are, else Plexidune's own; the script run time's
// file-system object is the system's own wherever it is registered.
#include "convert/office_choice.h"
#include "platform/automation/com/create_installed.h"
#include "platform/translation/translated.h"

namespace plexidune::convert {

namespace com = automation::com;
using translation::filled;
using translation::tr;

namespace {

constexpr char16_t kWord[] = u"Word.Application";
constexpr char16_t kPowerPoint[] = u"Powerpoint.Application";

bool bothInstalled() { return com::isRegistered(kWord) && com::isRegistered(kPowerPoint); }

bool usesInstalled(const Options& options) {
  return options.office == Office::Installed || (options.office == Office::Auto && bothInstalled());
}

}  // namespace

void chooseApplications(const Options& options) {
  com::chooseSource(u"Scripting.FileSystemObject", com::Source::Preferred);
  const auto source = usesInstalled(options) ? com::Source::Installed : com::Source::Own;
  com::chooseSource(kWord, source);
  com::chooseSource(kPowerPoint, source);
}

UnmetChoice unmetChoice(const Options& options) {
  if (options.office == Office::Installed) {
    const bool word = com::isRegistered(kWord), powerPoint = com::isRegistered(kPowerPoint);
    const char* missing = !word && !powerPoint ? tr("Word and PowerPoint are not installed")
                          : !word              ? tr("Word is not installed")
                          : !powerPoint        ? tr("PowerPoint is not installed")
                                               : nullptr;
    if (missing)
      return {1, filled(tr("%s (COM knows no \"Word.Application\" or \"Powerpoint.Application\" "
                           "to start; --office=own converts with Plexidune's own)"),
                        {missing})};
  }
  return {};
}

std::string applicationsInUse(const Options& options) {
  return usesInstalled(options) ? tr("Using the installed Word and PowerPoint.")
                                : tr("Using Plexidune's own Word and PowerPoint.");
}

}  // namespace plexidune::convert

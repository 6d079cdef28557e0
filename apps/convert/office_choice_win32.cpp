// The choice on Windows: the applications registered with COM as "Word.Application" and
// "Powerpoint.Application" where both are, else Plexidune's own; the script run time's
// file-system object is the system's own wherever it is registered. With an output folder,
// the installed Word is told the batch's name for each document.
#include "convert/office_choice.h"
#include "convert/redirected_saves.h"
#include "platform/automation/com/create_installed.h"
#include "platform/automation/create_object.h"

namespace plexidune::convert {

namespace com = automation::com;

namespace {

constexpr char16_t kWord[] = u"Word.Application";
constexpr char16_t kPowerPoint[] = u"Powerpoint.Application";

bool bothInstalled() { return com::isRegistered(kWord) && com::isRegistered(kPowerPoint); }

}  // namespace

bool usesInstalledApplications(const Options& options) {
  return options.office == Office::Installed || (options.office == Office::Auto && bothInstalled());
}

void chooseApplications(const Options& options) {
  com::chooseSource(u"Scripting.FileSystemObject", com::Source::Preferred);
  const auto source =
      usesInstalledApplications(options) ? com::Source::Installed : com::Source::Own;
  com::chooseSource(kWord, source);
  com::chooseSource(kPowerPoint, source);
  // The installed Word saves where it is told: the run's document name beside the
  // presentation is turned into the batch's before it is told.
  if (source == com::Source::Installed && !options.outputDir.empty())
    automation::registerClass(kWord, [installed = automation::factoryFor(kWord)] {
      return redirectingSaves(installed());
    });
}

UnmetChoice unmetChoice(const Options& options) {
  if (options.office == Office::Installed) {
    const bool word = com::isRegistered(kWord), powerPoint = com::isRegistered(kPowerPoint);
    const char* missing = !word && !powerPoint ? "Word and PowerPoint are not installed"
                          : !word              ? "Word is not installed"
                          : !powerPoint        ? "PowerPoint is not installed"
                                               : nullptr;
    if (missing)
      return {1, std::string(missing) +
                     " (COM knows no \"Word.Application\" or \"Powerpoint.Application\" to "
                     "start; --office=own converts with Plexidune's own)"};
  }
  // Markdown is a format of Plexidune's own Word alone.
  if (usesInstalledApplications(options) && options.to == "md")
    return {2,
            "--to md needs Plexidune's own Word: Microsoft Word does not save Markdown; use "
            "--office=own with it"};
  if (usesInstalledApplications(options) && options.toStandardOutput)
    return {2, "--stdout needs Plexidune's own Word: use --office=own with it"};
  return {};
}

std::string applicationsInUse(const Options& options) {
  return usesInstalledApplications(options) ? "Using the installed Word and PowerPoint."
                                            : "Using Plexidune's own Word and PowerPoint.";
}

}  // namespace plexidune::convert

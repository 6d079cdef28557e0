// The choice on Linux: there is no COM, so Plexidune's own applications are the only ones.
#include "convert/office_choice.h"
#include "platform/translation/translated.h"

namespace plexidune::convert {

void chooseApplications(const Options&) {}

UnmetChoice unmetChoice(const Options& options) {
  if (options.office != Office::Installed) return {};
  return {1, translation::tr("Word and PowerPoint are not installed: this system has no COM to "
                             "reach them by (--office=own converts with Plexidune's own)")};
}

bool usesInstalledApplications(const Options&) { return false; }

std::string applicationsInUse(const Options&) { return {}; }

}  // namespace plexidune::convert

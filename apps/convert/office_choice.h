// Which Word and PowerPoint the converter drives (--office): the installed applications
// through COM, or Plexidune's own. Both come from the same side, since a table travels
// from one to the other through the clipboard they share, and an installed PowerPoint's
// clipboard is not that of Plexidune's own Word.
#pragma once

#include <string>

#include "convert/options.h"

namespace plexidune::convert {

// Makes CreateObject hand out the applications `options.office` asks for. Called once the
// program's own classes are registered, before they are traced.
void chooseApplications(const Options& options);

// Why the choice cannot be met on this computer (the installed applications asked for are
// not there): the message and the exit status; status 0 when it can be met.
struct UnmetChoice {
  int status = 0;
  std::string message;
};
UnmetChoice unmetChoice(const Options& options);

// Whether the runs drive the installed applications (through COM) rather than Plexidune's own.
bool usesInstalledApplications(const Options& options);

// The line that says which applications the runs use; empty where there is no choice.
std::string applicationsInUse(const Options& options);

}  // namespace plexidune::convert

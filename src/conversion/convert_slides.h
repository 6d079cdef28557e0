// The conversion run: walks the presentation open in the run's presentation program,
// writes its texts and tables into the active document of its word processor, saves the
// document beside the presentation (or where the run was asked to put it) and ends the
// program.
#pragma once

#include <string_view>

#include "conversion/run.h"
#include "conversion/run_host.h"

namespace plexidune::conversion {

// The closing message of a run whose document was saved.
inline constexpr std::u16string_view kAllDone = u"OK,All Done.";

// In the window it does not return to its caller: its last step ends the program. A host
// whose end of the program comes back (the converter) gets the outcome, also kept in the
// run.
RunOutcome ConvertSlides(Run& run, RunHost& host);

// The last steps of a walk, whichever walk it was: the save, under the name the run asks
// for (by default the presentation walked, followed by ".Plexidune.doc") and only if a
// presentation was opened; the release of both applications; the bar's last tenth; the
// closing message; the end of the program.
RunOutcome SaveAndEnd(Run& run, RunHost& host);

// The walk the run asks for, the plain one or the fuller one, with its ending.
RunOutcome Convert(Run& run, RunHost& host);

}  // namespace plexidune::conversion

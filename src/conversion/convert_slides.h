// The conversion run: walks the presentation open in PowerPointApp's active window,
// writes its texts and tables into WordApp's active document, saves the document beside
// the presentation and ends the program.
#pragma once

#include <string_view>

#include "conversion/run_host.h"

namespace plexidune::conversion {

// The closing message of a run whose document was saved.
inline constexpr std::u16string_view kAllDone = u"OK,All Done.";

// Does not return to its caller in the window: its last step ends the program.
void ConvertSlides(RunHost& host);

// The last steps of a walk, whichever walk it was: the save, under the name of the
// presentation that was opened and only if one was; the release of both applications; the
// bar's last tenth; the closing message; the end of the program.
void SaveAndEnd(RunHost& host);

}  // namespace plexidune::conversion

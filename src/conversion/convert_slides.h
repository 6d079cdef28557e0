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

// The run's last steps, after the walk: saves the document as the walked presentation's
// path followed by ".Plexidune.doc", lets go of both applications, fills the bar, shows the
// closing message and ends the program. The converter's fuller walk ends the same way.
void SaveAndEnd(RunHost& host);

}  // namespace plexidune::conversion

// Taking turns at the installed applications: an installed PowerPoint is one instance for
// the whole logon, whose active window and selection a run drives, and the clipboard that
// carries a run's tables is the logon's too. Two converters driving them at once would
// type one deck's text into the other's document, so each run waits for its turn, and
// says so while it waits.
#pragma once

#include <string>

#include "convert/options.h"
#include "convert/run_one.h"

namespace plexidune::convert {

// Waits for this process's turn at the installed applications, when the runs use them; a
// turn whose holder ended without giving it back is taken over. Empty once the turn is
// held (or when the runs need none); otherwise why it could not be had in time, as the
// job's failure.
std::string takeTurn(const Options& options, const MessageSink& sink);

// Gives the turn back for the next run of any converter (nothing when none is held).
void endTurn();

}  // namespace plexidune::convert

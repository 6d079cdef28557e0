// The fuller walk the converter makes on request: besides what the conversion run writes,
// the text of shapes inside groups (at any depth, in the group's place), the master's own
// text and the footers each slide shows (first, since they lie behind the slide's shapes),
// and the slide's comments (after the notes). Like the run, it reaches the two applications
// through automation alone, by the member names of Office's object model, so it walks a
// real PowerPoint as well as this program's own.
#pragma once

#include "conversion/run.h"
#include "conversion/run_host.h"

namespace plexidune::conversion {

// Walks the presentation open in the run's presentation program into its word processor's
// active document, saves the document and ends as the conversion run does.
RunOutcome ConvertAllText(Run& run, RunHost& host);

}  // namespace plexidune::conversion

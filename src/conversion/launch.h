// The launch of the two applications that Start makes: each step attempted once, a
// failing step skipped.
#pragma once

#include "conversion/run.h"

namespace plexidune::conversion {

// Creates "Word.Application" into the run's word processor, makes it visible and adds a
// blank document; creates "Powerpoint.Application" into its presentation program, makes it
// visible and opens the run's presentation. Notes in the run what the Open did: the
// presentation it opened, or why it failed, so that a presentation that could not be read
// is never reported as done.
void LaunchApplications(Run& run);

}  // namespace plexidune::conversion

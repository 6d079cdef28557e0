// Running the batch's jobs. On POSIX systems the presentations run in worker processes, each
// taking one job after another, so that a run that crashes takes no other document with it,
// and the runs share no process-wide state (the presentation program's one instance, the
// clipboard) with a run of another worker. Elsewhere the jobs run one after the other in
// this process, with that state cleared between them (endProgram).
#pragma once

#include "convert/inputs.h"
#include "convert/options.h"
#include "convert/report.h"

namespace plexidune::convert {

// The processors this process may run on, at least 1.
unsigned availableProcessors();

// Runs every job, showing each one's messages through `report` in the order of the jobs.
void runJobs(const Batch& batch, const Options& options, Report& report);

}  // namespace plexidune::convert

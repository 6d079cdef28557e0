// Running the batch's jobs. On POSIX systems each presentation runs in a worker process of
// its own: the run's state is the program's globals, so a process per run keeps the runs
// apart, and a run that crashes takes no other document with it. Elsewhere the jobs run one
// after the other in this process.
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

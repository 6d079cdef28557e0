// The jobs one after the other in this process, for systems without fork: the end of each
// run clears what the next one must find empty, and a run of the installed applications
// waits for its turn at them.
#include "convert/end_program.h"
#include "convert/jobs.h"
#include "convert/office_turn.h"
#include "convert/run_one.h"

namespace plexidune::convert {

unsigned availableProcessors() { return 1; }

void runJobs(const Batch& batch, const Options& options, Report& report) {
  const MessageSink sink = [&](bool error, const std::string& text) { report.text(error, text); };
  for (std::size_t i = 0; i < batch.jobs.size(); ++i) {
    report.begin(i);
    // A run that drives the installed applications has them to itself until its end.
    const Job& job = batch.jobs[i];
    const std::string busy = job.refusal.empty() ? takeTurn(options, sink) : std::string();
    const RunEnd end =
        busy.empty() ? runOne(job, options, sink) : RunEnd{false, failureMessage(job.name, busy)};
    endProgram();
    endTurn();
    report.text(!end.converted, end.closing);
    report.end(end.converted);
  }
}

}  // namespace plexidune::convert

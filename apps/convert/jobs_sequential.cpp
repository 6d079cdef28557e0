// The jobs one after the other in this process, for systems without fork: the end of each
// run clears what the next one must find empty, and a run of the installed applications
// waits for its turn at them.
#include <chrono>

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
    if (!batch.jobs[i].passedOver.empty()) {
      report.text(false, batch.jobs[i].passedOver);
      report.end(false, 0, 0, true);
      continue;
    }
    // A run that drives the installed applications has them to itself until its end.
    const Job& job = batch.jobs[i];
    const auto started = std::chrono::steady_clock::now();
    const std::string busy = job.refusal.empty() ? takeTurn(options, sink) : std::string();
    const RunEnd end =
        busy.empty() ? runOne(job, options, sink) : RunEnd{false, failureMessage(job.name, busy)};
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    endProgram();
    endTurn();
    report.text(!end.converted, end.closing);
    report.end(end.converted, end.slides, seconds);
  }
}

}  // namespace plexidune::convert

// The jobs one after the other in this process, for systems without fork: the end of each
// run clears what the next one must find empty.
#include <chrono>

#include "convert/end_program.h"
#include "convert/jobs.h"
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
    const auto started = std::chrono::steady_clock::now();
    const RunEnd end = runOne(batch.jobs[i], options, sink);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    endProgram();
    report.text(!end.converted, end.closing);
    report.end(end.converted, end.slides, seconds);
  }
}

}  // namespace plexidune::convert

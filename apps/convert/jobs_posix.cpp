// The jobs in worker processes, by the batch's pool (src/batch): each worker is forked from a
// parent that runs no presentation itself, and after each run clears what the run left
// (endProgram), so every run starts from the state a new process has. Here the converter
// tells the pool how a job runs and how its failures read, and shows what the pool shows on
// its report.
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include "batch/pool.h"
#include "convert/end_program.h"
#include "convert/jobs.h"
#include "convert/run_one.h"

namespace plexidune::convert {

namespace {

class ShownOnReport : public batch::Shown {
 public:
  explicit ShownOnReport(Report& report) : report_(report) {}
  void begin(std::size_t job) override { report_.begin(job); }
  void text(bool error, const std::string& text) override { report_.text(error, text); }
  void end(const batch::Ended& ended) override {
    report_.end(ended.converted, ended.slides, ended.seconds, ended.passedOver);
  }

 private:
  Report& report_;
};

}  // namespace

unsigned availableProcessors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<unsigned>(n) : 1;
}

void runJobs(const Batch& batch, const Options& options, Report& report) {
  // The local time zone, which every run reads for its date fields, is read here once for
  // all the workers.
  ::tzset();
  batch::PoolSetup setup;
  for (const Job& job : batch.jobs)
    setup.jobs.push_back({job.presentation, job.document, job.refusal, job.passedOver});
  setup.newFolders = batch.newFolders;
  setup.workers = options.jobs;
  setup.timeout = std::chrono::seconds(options.timeout);
  setup.saveWaits = &saveWaitsOfRuns();
  setup.run = [&](std::size_t job, const batch::Sink& sink) {
    const RunEnd end = runOne(batch.jobs[job], options, sink);
    endProgram();
    return batch::RunEnd{end.converted, end.closing, end.slides};
  };
  setup.failure = [&](std::size_t job, const std::string& why) {
    return failureMessage(batch.jobs[job].name, why);
  };
  ShownOnReport shown(report);
  batch::runPool(setup, shown);
}

}  // namespace plexidune::convert

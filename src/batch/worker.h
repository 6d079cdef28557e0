// A worker of the batch: a process forked from the parent, which runs no presentation
// itself. The worker takes one job at a time, and after each run the host clears what the
// run left, so every run starts from the state a new process has. It sends its words back
// through a pipe in frames (frame.h), and hands its saves to the flusher.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "batch/job_order.h"
#include "platform/files/atomic_save.h"

namespace plexidune::batch {

// Where a run's words go: `error` false for standard output, true for standard error.
using Sink = std::function<void(bool error, const std::string& text)>;

// How a run ended: its closing message, held back so that the parent shows it only once
// the document is safely on the disk.
struct RunEnd {
  bool converted = false;
  std::string closing;
  std::int32_t slides = 0;  // of the presentation walked
};

// One job's run, and the clearing of what it left in the process, as the host does them.
using RunJob = std::function<RunEnd(std::size_t job, const Sink& sink)>;

// A worker's life: the jobs it takes for itself from the shared order, then those the parent
// sends it through the command socket (a job whose worker ended before beginning it), until
// that socket closes. Its saves go through `saves` to the flusher (none: -1, and the saves
// finish in the worker).
[[noreturn]] void runWorker(const RunJob& run, std::size_t jobs, JobOrder& order, std::uint32_t id,
                            int commands, int frames, int saves, word::SaveWaits* waits);

}  // namespace plexidune::batch

// The pool: a batch's jobs run by worker processes (worker.h), --jobs of them at once, their
// saves finished by the flusher (flusher.h), and what they say shown in the order of the
// jobs, streaming that of the first unfinished job and keeping the others' until their turn.
// A worker that is free takes its next job itself from the shared order (job_order.h); the
// parent hands out only a job whose worker ended before beginning it, once. A run that
// crashes takes only its own worker, and with it its own deck. A job is shown converted only
// once its document is on the disk: a flusher that dies is followed by a new one, the saves
// it finished are found on the disk, and a job whose save was lost runs again, once.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "batch/worker.h"

namespace plexidune::batch {

struct PoolJob {
  std::filesystem::path presentation;  // its size decides when it starts
  std::filesystem::path document;      // where its run saves, for the messages
  std::string refusal;                 // not empty: the job is not run, this says why
  std::string passedOver;              // not empty: the job is not run, and needs not be:
                                       // this says why (on standard output)
};

struct PoolSetup {
  std::vector<PoolJob> jobs;
  // Folders made for the documents, whose entries must reach the disk before any document
  // in them is shown converted.
  std::vector<std::filesystem::path> newFolders;
  std::size_t workers = 1;  // at most, at once
  // How long a job's run may take: a worker still on it then is killed (one that is stopped
  // too), and the job fails with it (0: no limit).
  std::chrono::seconds timeout{0};
  RunJob run;  // in a worker
  // The runs' waits for the disk, which a worker hands to the flusher (none: each save
  // finishes in its worker).
  word::SaveWaits* saveWaits = nullptr;
  // The message of a job whose run could not report for itself (refused, crashed, its
  // save failed), from why.
  std::function<std::string(std::size_t job, const std::string& why)> failure;
};

// Where the jobs are shown, strictly in order: `begin` once for each, then its text, then
// `end`.
// What is known of a job when it is shown ended.
struct Ended {
  bool converted = false;
  std::int32_t slides = 0;  // of the presentation its run walked (0: none, or not run)
  double seconds = 0;       // from the start of its run to its closing
  bool passedOver = false;  // not run, by the batch's wish (its document is there already)
};

class Shown {
 public:
  virtual ~Shown() = default;
  virtual void begin(std::size_t job) = 0;
  virtual void text(bool error, const std::string& text) = 0;
  virtual void end(const Ended& ended) = 0;
};

void runPool(const PoolSetup& setup, Shown& shown);

}  // namespace plexidune::batch

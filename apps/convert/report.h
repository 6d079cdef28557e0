// What the user sees of a batch: each presentation's messages in the order of the names,
// the progress (one updating line on a terminal, "[k/n] name" lines otherwise) and the
// closing summary.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/inputs.h"
#include "convert/options.h"

namespace plexidune::convert {

class Report {
 public:
  Report(const Options& options, const std::vector<Job>& jobs);

  // Jobs are shown strictly in order: `begin` once for each, then its text, then `end`.
  void begin(std::size_t index);
  void text(bool error, const std::string& text);
  // With --json, each job's line is written here: its slides and the seconds its run took.
  void end(bool converted, std::int32_t slides = 0, double seconds = 0, bool passedOver = false);
  // The summary of a batch, with the files its walks passed over as not presentations and
  // the symbolic links they did not follow; nothing for a single presentation that no walk
  // found beside others, or with --quiet.
  void finish(std::size_t notPresentations = 0, std::size_t linksPassedOver = 0);

  bool anyFailed() const { return failed_ > 0; }

 private:
  void drawBar();
  void clearBar();

  void writeJson(bool converted, bool passedOver, std::int32_t slides, double seconds);

  const std::vector<Job>& jobs_;
  bool quiet_;
  bool json_;              // one JSON object a job on standard output, and no other text there
  std::string lastError_;  // the job's last words on standard error: its failure, if any
  bool batch_;
  bool bar_ = false;         // the updating line on standard error
  bool plainLines_ = false;  // "[k/n] name" and the closing messages on standard output
  bool barShown_ = false;
  std::size_t current_ = 0;
  std::size_t converted_ = 0, failed_ = 0, passedOver_ = 0;
  std::string lastText_;  // the job's last words on standard output
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace plexidune::convert

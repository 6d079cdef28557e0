// One presentation's run inside the converter's process: the drop's acceptance test, the
// launch and the conversion, with its messages handed to a sink instead of printed, so that
// the batch can show them in the order of the names.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "convert/inputs.h"
#include "convert/options.h"
#include "platform/files/atomic_save.h"
#include "office/powerpoint/passwords.h"

namespace plexidune::convert {

// Where a run's words go: `error` false for standard output, true for standard error.
using MessageSink = std::function<void(bool error, const std::string& text)>;

// Registers the classes CreateObject makes, from where --office says; with --trace, wraps
// them in tracers that write to the sink of the run in progress (and nowhere outside a run).
// The presentation program opens password-protected presentations with `passwords`.
void registerClasses(const Options& options, powerpoint::Passwords passwords = {});

// What the word processor that registerClasses registers leaves to the host of its saves'
// waits for the disk, as they stand at each save: nothing until a worker that has a flusher
// to hand its documents to says so.
word::SaveWaits& saveWaitsOfRuns();

// How a run ended: its closing message (for standard output when it converted, for standard
// error with the file's name when not), held back from the sink so that the caller can show
// it only once the document is safely on the disk.
struct RunEnd {
  bool converted = false;
  std::string closing;
  std::int32_t slides = 0;  // of the presentation walked
};

// The run of one presentation; the trace and nothing else goes to the sink while it runs.
// The job's document folder has been made.
RunEnd runOne(const Job& job, const Options& options, const MessageSink& sink);

// The message for a job whose run could not report for itself.
std::string failureMessage(const std::string& name, const std::string& why);

// A name as a person reads it on the terminal: bytes that are not UTF-8 as \xNN.
std::string shownName(const std::string& name);

}  // namespace plexidune::convert

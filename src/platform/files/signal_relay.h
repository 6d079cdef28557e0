// The terminating signals while a batch runs: they reach the workers first, each of which
// removes what it was saving before it ends, then the flusher, which removes the
// temporaries of the saves it was handed and had not begun; the parent ends after them, by
// the same signal. A signal the program's caller set to be ignored stays ignored. The
// batch's processes make no signal call of their own: they ask here.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <cstddef>
#include <iterator>

namespace plexidune::batch {

inline constexpr int kTerminatingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The processes a signal is passed on to. At most 4096 workers are remembered at once.
void rememberWorker(pid_t pid);
void forgetWorker(pid_t pid);
void rememberFlusher(pid_t pid);  // 0: none

// Passes the terminating signals on while it lives.
struct PassSignalsOn {
  struct sigaction previous[std::size(kTerminatingSignals)]{};
  PassSignalsOn();
  ~PassSignalsOn();
  PassSignalsOn(const PassSignalsOn&) = delete;
  PassSignalsOn& operator=(const PassSignalsOn&) = delete;
};

// A process of the pool's starts from the program's own way with the terminating signals,
// not the parent's; and since a parent killed outright cannot pass a signal on, its end is
// the child's SIGTERM: an orphaned worker removes what it was saving rather than finish a
// batch nobody watches.
void becomeChild(const PassSignalsOn& parent, pid_t parentPid);

// The flusher's way with them: a terminating signal the caller did not ignore is only noted
// (notedTerminatingSignal tells the last one), and blocked; `waiting` is the mask that lets
// them through during a wait. Returns the signals so caught.
sigset_t noteTerminatingSignals(sigset_t& waiting);
int notedTerminatingSignal();
// Ends the process by `signal`, as it would have ended without a handler, the `caught`
// signals unblocked.
[[noreturn]] void endBySignal(int signal, const sigset_t& caught);

// A write to a pipe nobody reads: failing with EPIPE (ignored), or ending the process (the
// system's default, which a forked process restores).
void ignoreBrokenPipes();
void endOnBrokenPipes();

}  // namespace plexidune::batch

// The relay of the terminating signals, in slots a signal handler can read.
#include "platform/files/signal_relay.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace plexidune::batch {

namespace {

// Slots, not a growing list, because the signal handler reads them.
constexpr std::size_t kWorkerSlots = 4096;
volatile sig_atomic_t workerSlots[kWorkerSlots];
// The flusher is told last, once no worker can hand it a save any more.
volatile sig_atomic_t flusherPid = 0;

// The last terminating signal noted by noteTerminatingSignals' handler.
volatile sig_atomic_t notedSignal = 0;

extern "C" void noteSignal(int signal) { notedSignal = signal; }

extern "C" void passOnThenEnd(int signal) {
  for (const auto& slot : workerSlots)
    if (slot > 0) ::kill(static_cast<pid_t>(slot), signal);
  for (const auto& slot : workerSlots)
    if (slot > 0)
      while (::waitpid(static_cast<pid_t>(slot), nullptr, 0) < 0 && errno == EINTR) {
      }
  if (flusherPid > 0) {
    ::kill(static_cast<pid_t>(flusherPid), signal);
    while (::waitpid(static_cast<pid_t>(flusherPid), nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

void rememberWorker(pid_t pid) {
  for (auto& slot : workerSlots)
    if (slot == 0) {
      slot = pid;
      return;
    }
}

void forgetWorker(pid_t pid) {
  for (auto& slot : workerSlots)
    if (slot == pid) slot = 0;
}

void rememberFlusher(pid_t pid) { flusherPid = pid; }

PassSignalsOn::PassSignalsOn() {
  for (std::size_t i = 0; i < std::size(kTerminatingSignals); ++i) {
    ::sigaction(kTerminatingSignals[i], nullptr, &previous[i]);
    if (previous[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = passOnThenEnd;
    sigemptyset(&action.sa_mask);
    for (int other : kTerminatingSignals) sigaddset(&action.sa_mask, other);
    ::sigaction(kTerminatingSignals[i], &action, nullptr);
  }
}

PassSignalsOn::~PassSignalsOn() {
  for (std::size_t i = 0; i < std::size(kTerminatingSignals); ++i)
    ::sigaction(kTerminatingSignals[i], &previous[i], nullptr);
}

void becomeChild(const PassSignalsOn& parent, pid_t parentPid) {
  for (std::size_t i = 0; i < std::size(kTerminatingSignals); ++i)
    ::sigaction(kTerminatingSignals[i], &parent.previous[i], nullptr);
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != parentPid) ::raise(SIGTERM);
}

sigset_t noteTerminatingSignals(sigset_t& waiting) {
  sigset_t caught;
  sigemptyset(&caught);
  for (int signal : kTerminatingSignals) {
    struct sigaction previous {};
    ::sigaction(signal, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigaddset(&caught, signal);
  }
  // Blocked everywhere but in the wait, and so on every thread started after.
  ::sigprocmask(SIG_BLOCK, &caught, &waiting);
  for (int signal : kTerminatingSignals) sigdelset(&waiting, signal);
  return caught;
}

int notedTerminatingSignal() { return notedSignal; }

void endBySignal(int signal, const sigset_t& caught) {
  ::signal(signal, SIG_DFL);
  ::sigprocmask(SIG_UNBLOCK, &caught, nullptr);
  ::raise(signal);
  _exit(128 + signal);
}

void ignoreBrokenPipes() { ::signal(SIGPIPE, SIG_IGN); }

void endOnBrokenPipes() { ::signal(SIGPIPE, SIG_DFL); }

}  // namespace plexidune::batch

// The noted stop signal and the dispositions it replaced.
#include "convert/stop_signals_posix.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <iterator>

namespace plexidune::convert {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[std::size(kStopSignals)];
bool replaced[std::size(kStopSignals)];
volatile sig_atomic_t noted = 0;

extern "C" void noteStop(int signal) {
  if (!noted) noted = signal;
}

void restore() {
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
    if (replaced[i]) {
      ::sigaction(kStopSignals[i], &previous[i], nullptr);
      replaced[i] = false;
    }
}

}  // namespace

DeferredStop::DeferredStop() {
  struct sigaction action {};
  action.sa_handler = noteStop;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    ::sigaction(kStopSignals[i], nullptr, &previous[i]);
    // A signal the program was told to ignore (nohup's SIGHUP) stays ignored.
    if (previous[i].sa_handler == SIG_IGN) continue;
    replaced[i] = ::sigaction(kStopSignals[i], &action, nullptr) == 0;
  }
}

DeferredStop::~DeferredStop() { restore(); }

int DeferredStop::caught() const { return noted; }

void DeferredStop::restoreInWorker() const {
  restore();
  noted = 0;
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  // The parent may have ended before the line above.
  if (::getppid() == 1) ::raise(SIGTERM);
}

void DeferredStop::endAsSignalled() const {
  const int signal = noted;
  restore();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
  std::_Exit(128 + signal);
}

}  // namespace plexidune::convert

// The turn at the installed applications, as a mutex of the logon's own namespace: every
// converter of this user's session names the same one, a waiting run is woken as soon as
// the run before it lets go, and one that ended without letting go (killed, crashed) leaves
// it abandoned, which the next run takes over. The wait is bounded, so that a run stuck in
// another converter fails this one with a reason instead of holding it forever.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "convert/office_choice.h"
#include "convert/office_turn.h"

namespace plexidune::convert {

namespace {

constexpr wchar_t kTurnName[] = L"Local\\Plexidune.InstalledOffice";
// Long enough for another converter's run of any real deck; PLEXIDUNE_OFFICE_WAIT (seconds)
// sets another bound.
constexpr DWORD kDefaultWaitSeconds = 300;

HANDLE turn = nullptr;  // the mutex, opened at the first turn
bool held = false;
bool gaveUp = false;  // a wait ran out: the later runs try once, without waiting again

DWORD waitSeconds() {
  const char* given = std::getenv("PLEXIDUNE_OFFICE_WAIT");
  if (!given || !*given) return kDefaultWaitSeconds;
  char* end = nullptr;
  const unsigned long seconds = std::strtoul(given, &end, 10);
  if (*end != '\0' || seconds > 86400) return kDefaultWaitSeconds;
  return static_cast<DWORD>(seconds);
}

bool owned(DWORD result) { return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED; }

}  // namespace

std::string takeTurn(const Options& options, const MessageSink& sink) {
  if (held || !usesInstalledApplications(options)) return {};
  if (!turn) turn = CreateMutexW(nullptr, FALSE, kTurnName);
  if (!turn)
    return "the turn at PowerPoint cannot be taken (error " + std::to_string(GetLastError()) +
           "). No document was written.";
  DWORD result = WaitForSingleObject(turn, 0);
  if (result == WAIT_TIMEOUT && !gaveUp) {
    if (!options.quiet)
      sink(true, "plexidune-convert: Waiting for another conversion using PowerPoint...\n");
    result = WaitForSingleObject(turn, waitSeconds() * 1000);
  }
  if (owned(result)) {
    held = true;
    return {};
  }
  if (result == WAIT_TIMEOUT) {
    const bool before = std::exchange(gaveUp, true);
    return "PowerPoint " + std::string(before ? "is still" : "was still") +
           " in use by another conversion after " + std::to_string(waitSeconds()) +
           " s of waiting" + (before ? " for an earlier presentation" : "") +
           ". No document was written.";
  }
  return "the turn at PowerPoint cannot be taken (error " + std::to_string(GetLastError()) +
         "). No document was written.";
}

void endTurn() {
  if (!held) return;
  ReleaseMutex(turn);
  held = false;
}

}  // namespace plexidune::convert

// A stand-in for another converter's run of the installed applications, for the tests of
// the turn: takes the logon's turn, says "held", keeps it for the seconds given and ends
// without giving it back, as a converter that was killed would.
//   hold_office_turn.exe SECONDS
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  HANDLE turn = CreateMutexW(nullptr, FALSE, L"Local\\Plexidune.InstalledOffice");
  if (!turn) return 1;
  const DWORD got = WaitForSingleObject(turn, 60000);
  if (got != WAIT_OBJECT_0 && got != WAIT_ABANDONED) return 1;
  std::printf("held\n");
  std::fflush(stdout);
  Sleep(static_cast<DWORD>(std::atoi(argv[1])) * 1000);
  ExitProcess(0);  // the turn is left abandoned
}

// The converter with its batch's seams set from the command line, for the tests that make
// happen at a chosen moment what the real program otherwise meets only by chance:
//   plexidune-convert-seams [--fail-save-before-closing=JOB] [--kill-flusher-after=SAVES]
//                           [--hold-save-ms=MS] -- CONVERTER-ARGUMENTS...
// --fail-save-before-closing: the flusher fails the save of job JOB (its place among the
//   names, from 0), and the worker sends that job's closing only once the parent has been
//   told.
// --kill-flusher-after: the first flusher dies (SIGKILL) once it has finished SAVES saves,
//   before it answers for them; the flusher the parent starts next lives.
// --hold-save-ms: every save waits MS milliseconds, its bytes whole in its temporary, before
//   it takes the document's name (a signal that removes the temporary ends the wait).
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "batch/seams.h"
#include "platform/files/save_seams.h"

int plexidune_convert_main(int argc, char** argv);

using plexidune::batch::seams;

int main(int argc, char** argv) {
  int first = 1;
  long failJob = -1, killAfter = -1;
  for (; first < argc; ++first) {
    const std::string arg = argv[first];
    if (arg == "--") {
      ++first;
      break;
    }
    if (arg.rfind("--fail-save-before-closing=", 0) == 0)
      failJob = std::strtol(arg.c_str() + arg.find('=') + 1, nullptr, 10);
    else if (arg.rfind("--kill-flusher-after=", 0) == 0)
      killAfter = std::strtol(arg.c_str() + arg.find('=') + 1, nullptr, 10);
    else if (arg.rfind("--hold-save-ms=", 0) == 0)
      plexidune::files::saveSeams.holdBeforeNamingMs =
          std::strtol(arg.c_str() + arg.find('=') + 1, nullptr, 10);
  }
  static int told[2];
  if (failJob >= 0) {
    if (::pipe(told) != 0) return 70;
    const auto job = static_cast<std::size_t>(failJob);
    seams.failSave = [job](std::size_t saving) -> std::optional<std::string> {
      if (saving != job) return std::nullopt;
      return std::string("the disk refused it (a test)");
    };
    // The flusher has written its answer to the parent before the byte goes.
    seams.answered = [] { (void)!::write(told[1], "", 1); };
    seams.beforeClosing = [job](std::size_t closing) {
      char byte;
      if (closing == job) (void)!::read(told[0], &byte, 1);
    };
  }
  if (killAfter >= 0) {
    // Shared by every process of the batch: only the first flusher dies.
    void* at = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) return 70;
    auto* state = new (at) std::atomic<long>[2] {};  // saves finished, flushers killed
    seams.finished = [state, killAfter](std::size_t count) {
      if (state[0].fetch_add(static_cast<long>(count)) + static_cast<long>(count) >= killAfter &&
          state[1].exchange(1) == 0)
        ::raise(SIGKILL);
    };
  }
  argv[first - 1] = argv[0];
  return plexidune_convert_main(argc - first + 1, argv + first - 1);
}

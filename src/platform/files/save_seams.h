// Points where the tests of an interrupted save step into it, to hold a save at the moment a
// signal or a kill must find it: its bytes whole in the temporary, not yet under the
// document's name. The program sets none; a test sets them in its own process (or in the
// converter built with its seams) before it saves.
#pragma once

#include <atomic>

namespace plexidune::files {

struct SaveSeams {
  // How long a save waits, whole but not yet renamed; 0: not at all. On the POSIX systems a
  // terminating signal that removes the temporary ends the wait early.
  std::atomic<long> holdBeforeNamingMs{0};
};
inline SaveSeams saveSeams;

}  // namespace plexidune::files

// Tests of permission bits mean nothing as root, who may read and write anything, and CI runs
// as root. Such a test begins with PLEXIDUNE_RUN_UNPRIVILEGED(): run as root, it starts the
// same test again in a fresh copy of the test program as the user "nobody" (through
// setpriv) and takes that run's outcome as its own; run by anyone else, the test goes on.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/corpus.h"

namespace plexidune::testing {

struct UnprivilegedRun {
  enum class Outcome {
    RunHere,      // not root: the test body runs in this process
    Passed,       // the run as "nobody" passed
    Failed,       // it failed, or could not be started although the machine allows it
    Skipped,      // it skipped
    Unavailable,  // this machine cannot switch to an unprivileged user
  };
  Outcome outcome;
  std::string message;
};

// Runs the current test as "nobody" when this process is root. The copy reads the test data
// from a staged copy (see dataFolder()) and writes only to a temporary folder of its own,
// so neither the build folder nor the checkout need be open to that user.
UnprivilegedRun runCurrentTestUnprivileged();

}  // namespace plexidune::testing

#define PLEXIDUNE_RUN_UNPRIVILEGED()                                               \
  do {                                                                             \
    const auto plexidune_run = ::plexidune::testing::runCurrentTestUnprivileged(); \
    using plexidune_outcome = ::plexidune::testing::UnprivilegedRun::Outcome;      \
    switch (plexidune_run.outcome) {                                               \
      case plexidune_outcome::RunHere:                                             \
        break;                                                                     \
      case plexidune_outcome::Passed:                                              \
        return;                                                                    \
      case plexidune_outcome::Failed:                                              \
        FAIL() << plexidune_run.message;                                           \
      case plexidune_outcome::Skipped:                                             \
        GTEST_SKIP() << plexidune_run.message;                                     \
      case plexidune_outcome::Unavailable:                                         \
        PLEXIDUNE_MISSING(plexidune_run.message);                                  \
        return;                                                                    \
    }                                                                              \
  } while (0)

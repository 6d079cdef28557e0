// Where the tests find their real files, and what it means when they are not there: a
// developer's checkout may lack them and the test says so as it skips, but a CI run must
// have read them, so there it fails.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace plexidune::testing {

// The folder of real presentations the build was configured with (PLEXIDUNE_CORPUS_DIR), or,
// when that is not there, the copy scripts/fetch-corpus.sh fetches into tests/corpus/ppt.
std::filesystem::path corpusFolder();

// The folder holding the corpus's ppt/ and pptx/ folders: the one above corpusFolder().
std::filesystem::path corpusRoot();

// The list of the corpus's files, each with its size and SHA-256 (tests/corpus/MANIFEST.tsv).
std::filesystem::path corpusManifest();

// The test data under tests/data, or the copy named by the environment variable
// PLEXIDUNE_TEST_DATA_DIR when a test is run again as another user.
std::filesystem::path dataFolder();

// True when the environment says this is a CI run (CI=true, as CI services set it).
bool underCi();

}  // namespace plexidune::testing

// Ends the calling test because something it needs is missing: a skip that gives `reason`,
// or under CI a failure.
#define PLEXIDUNE_MISSING(reason)                                   \
  do {                                                              \
    const std::string plexidune_missing_reason = (reason);          \
    if (::plexidune::testing::underCi())                            \
      FAIL() << plexidune_missing_reason << " (required under CI)"; \
    else                                                            \
      GTEST_SKIP() << plexidune_missing_reason;                     \
  } while (0)

// Ends the calling test unless the corpus folder is there.
#define PLEXIDUNE_REQUIRE_CORPUS()                                                 \
  do {                                                                             \
    if (!std::filesystem::is_directory(::plexidune::testing::corpusFolder()))      \
      PLEXIDUNE_MISSING("the corpus of real presentations is not at " +            \
                        ::plexidune::testing::corpusFolder().string() +            \
                        " (scripts/fetch-corpus.sh fetches it, or configure with " \
                        "-DPLEXIDUNE_CORPUS_DIR=<folder>)");                       \
  } while (0)

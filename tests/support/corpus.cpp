// Where the real files are, as the build was configured, and whether this is a CI run.
#include "support/corpus.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace plexidune::testing {

std::filesystem::path corpusFolder() {
  const std::filesystem::path configured = PLEXIDUNE_CORPUS_DIR;
  std::error_code ec;
  if (!std::filesystem::is_directory(configured, ec) &&
      std::filesystem::is_directory(PLEXIDUNE_FETCHED_CORPUS_DIR, ec))
    return PLEXIDUNE_FETCHED_CORPUS_DIR;
  return configured;
}

std::filesystem::path corpusRoot() { return corpusFolder().parent_path(); }

std::filesystem::path corpusManifest() { return PLEXIDUNE_CORPUS_MANIFEST; }

std::filesystem::path dataFolder() {
  if (const char* copy = std::getenv("PLEXIDUNE_TEST_DATA_DIR"); copy && *copy) return copy;
  return PLEXIDUNE_TEST_DATA_DIR;
}

bool underCi() {
  const char* value = std::getenv("CI");
  if (!value) return false;
  std::string text(value);
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text == "true" || text == "1" || text == "yes";
}

}  // namespace plexidune::testing

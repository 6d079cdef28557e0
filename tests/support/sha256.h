// SHA-256 of a file, for the tests that check the corpus against its manifest without
// trusting the tool that made the manifest.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace plexidune::testing {

// The file's SHA-256 in lower-case hexadecimal; nullopt when it cannot be read.
std::optional<std::string> sha256OfFile(const std::filesystem::path& file);

}  // namespace plexidune::testing

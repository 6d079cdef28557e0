// Writes a zip package in memory: parts in the order given, each deflated or stored as
// asked, so that a format that wants a part first and uncompressed (OpenDocument's
// mimetype) gets it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/common/result.h"

namespace plexidune::formats::package {

struct Part {
  std::string name;  // the part's path in the package, with '/' between folders
  std::string bytes;
  bool compressed = true;
};

// A Windows FILETIME as seconds since 1970; 1980, the first date a zip entry can hold, for
// one before that or unset (0).
std::int64_t zipTime(std::uint64_t filetime);

// The package's bytes, its parts dated `modified` (seconds since 1970, UTC), or what the
// zip library could not do.
Result<std::vector<std::byte>> writeZip(const std::vector<Part>& parts, std::int64_t modified);

}  // namespace plexidune::formats::package

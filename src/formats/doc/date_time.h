// Converts a Windows FILETIME into the packed date and time Word keeps in its document
// properties, and into the ISO 8601 form the XML formats keep.
#pragma once

#include <cstdint>
#include <string>

namespace plexidune::formats::doc {

// Minutes, hours, day, month, years since 1900 and weekday packed into 32 bits; 0 for
// a FILETIME of 0 (not set).
std::uint32_t packedDateTime(std::uint64_t filetime);

// "YYYY-MM-DDThh:mm:ssZ" in UTC; empty for a FILETIME of 0 (not set).
std::string isoDateTime(std::uint64_t filetime);

}  // namespace plexidune::formats::doc

// The one section every document has: page size, margins and header distances.
#pragma once

#include <cstdint>
#include <vector>

namespace plexidune::formats::doc {

// The sprms of the section (an A4 page with the margins of Word for Chinese), without the
// size that precedes them in the file.
std::vector<std::uint8_t> sectionProperties();

}  // namespace plexidune::formats::doc

// Formatted disk pages: the 512-byte pages that hold the character (CHPX) and
// paragraph (PAPX) properties of runs of text, as many pages as the text needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "formats/cfb/compound_file_writer.h"

namespace plexidune::formats::doc {

struct PropertyPages {
  std::vector<std::byte> bytes;        // 512 bytes a page (none in a plan)
  std::vector<std::uint32_t> pageFcs;  // first fc of each page, then the end of the last
  std::size_t byteCount() const { return 512 * (pageFcs.size() - 1); }
};

// The largest property a page is asked to hold; larger paragraph properties go to the
// Data stream behind a reference.
inline constexpr std::size_t kLargestPropertyInPage = 400;

// A run of text ends at character endCp and takes properties[property]. The text is stored
// as UTF-16 from firstFc on, so the run ends at fc firstFc + 2 * endCp.
struct PropertyRun {
  std::uint32_t endCp = 0;
  std::uint32_t property = 0;
};

// Character pages; each property is a grpprl of character sprms.
PropertyPages characterPages(std::uint32_t firstFc, const std::vector<PropertyRun>& runs,
                             const std::vector<std::vector<std::uint8_t>>& properties);

// Paragraph pages; each property is a style index (two bytes) followed by sprms.
PropertyPages paragraphPages(std::uint32_t firstFc, const std::vector<PropertyRun>& runs,
                             const std::vector<std::vector<std::uint8_t>>& properties);

// The runs one at a time: a source calls its argument with each run, in order.
using EachRun = std::function<void(const PropertyRun&)>;
using RunSource = std::function<void(const EachRun&)>;

// The same pages in two steps, for a document whose pages are large: first what they will
// be, without their bytes, then their bytes written into `into` (the plan's byteCount long),
// so that they are never held apart from the file they go into. The runs come from a source
// that gives them anew each time (`runCount` of them, roughly) and need not be held either.
PropertyPages paragraphPagePlan(std::uint32_t firstFc, const RunSource& runs, std::size_t runCount,
                                const std::vector<std::vector<std::uint8_t>>& properties);
void writeParagraphPages(std::uint32_t firstFc, const RunSource& runs,
                         const std::vector<std::vector<std::uint8_t>>& properties,
                         std::span<std::byte> into);
// The same pages put into `out` one by one as each is done, no more than `size` bytes of them.
void writeParagraphPages(std::uint32_t firstFc, const RunSource& runs,
                         const std::vector<std::vector<std::uint8_t>>& properties, std::size_t size,
                         cfb::StreamOutput& out);

}  // namespace plexidune::formats::doc

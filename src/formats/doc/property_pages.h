// Formatted disk pages: the 512-byte pages that hold the character (CHPX) and
// paragraph (PAPX) properties of runs of text, as many pages as the text needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace plexidune::formats::doc {

struct PropertyPages {
  std::vector<std::byte> bytes;        // 512 bytes a page (none in a plan)
  std::vector<std::uint32_t> pageFcs;  // first fc of each page, then the end of the last
  std::size_t byteCount() const { return 512 * (pageFcs.size() - 1); }
};

// The largest property a page is asked to hold; larger paragraph properties go to the
// Data stream behind a reference.
inline constexpr std::size_t kLargestPropertyInPage = 400;

// A run of text ends at endFc and takes properties[property].
struct PropertyRun {
  std::uint32_t endFc = 0;
  std::uint32_t property = 0;
};

// Character pages; each property is a grpprl of character sprms.
PropertyPages characterPages(std::uint32_t firstFc, const std::vector<PropertyRun>& runs,
                             const std::vector<std::vector<std::uint8_t>>& properties);

// Paragraph pages; each property is a style index (two bytes) followed by sprms.
PropertyPages paragraphPages(std::uint32_t firstFc, const std::vector<PropertyRun>& runs,
                             const std::vector<std::vector<std::uint8_t>>& properties);

// The same pages in two steps, for a document whose pages are large: first what they will
// be, without their bytes, then their bytes written into `into` (the plan's byteCount long),
// so that they are never held apart from the file they go into.
PropertyPages paragraphPagePlan(std::uint32_t firstFc, const std::vector<PropertyRun>& runs,
                                const std::vector<std::vector<std::uint8_t>>& properties);
void writeParagraphPages(std::uint32_t firstFc, const std::vector<PropertyRun>& runs,
                         const std::vector<std::vector<std::uint8_t>>& properties,
                         std::span<std::byte> into);

}  // namespace plexidune::formats::doc

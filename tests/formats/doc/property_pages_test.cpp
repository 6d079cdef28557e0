// Paragraph pages planned first and written into the file later must be the very pages
// made in one go: the same page breaks, where runs fill a page and where large properties
// do, and the same bytes.
#include "formats/doc/property_pages.h"

#include <gtest/gtest.h>

#include <vector>

namespace plexidune::formats::doc {
namespace {

TEST(ParagraphPages, PlannedAndWrittenLaterTheyAreTheSamePages) {
  const std::vector<std::vector<std::uint8_t>> properties = {
      {0, 0},
      {0, 0, 0x16, 0x24, 1},
      std::vector<std::uint8_t>(300, 0x11),  // a large table row's: one or two to a page
  };
  const struct {
    const char* name;
    std::size_t runs;
    std::uint32_t (*property)(std::size_t);
  } cases[] = {
      {"no runs", 0, [](std::size_t) { return 0u; }},
      {"one run", 1, [](std::size_t) { return 0u; }},
      {"a page filled by its count of runs, and one more", 30, [](std::size_t) { return 0u; }},
      {"many pages", 10000, [](std::size_t i) { return static_cast<std::uint32_t>(i % 2); }},
      {"pages filled by their properties", 200,
       [](std::size_t i) { return static_cast<std::uint32_t>(i % 3 == 2 ? 2 + i % 2 : 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<std::uint8_t>> props = properties;
    props.push_back(std::vector<std::uint8_t>(301, 0x22));
    std::vector<PropertyRun> runs;
    for (std::size_t i = 0; i < c.runs; ++i)
      runs.push_back({static_cast<std::uint32_t>((i + 1) * 7), c.property(i)});
    const PropertyPages whole = paragraphPages(1024, runs, props);
    const RunSource each = [&runs](const EachRun& run) {
      for (const PropertyRun& r : runs) run(r);
    };
    const PropertyPages plan = paragraphPagePlan(1024, each, runs.size(), props);
    EXPECT_TRUE(plan.bytes.empty());
    EXPECT_EQ(plan.pageFcs, whole.pageFcs);
    ASSERT_EQ(plan.byteCount(), whole.bytes.size());
    std::vector<std::byte> written(plan.byteCount());
    writeParagraphPages(1024, each, props, written);
    EXPECT_EQ(written, whole.bytes);
  }
}

}  // namespace
}  // namespace plexidune::formats::doc

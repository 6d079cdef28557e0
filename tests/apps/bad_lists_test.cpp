// Lists of names that are no lists: each is a usage failure (status 2) naming the list and
// the reason, in bounded time and memory, and no presentation of the batch is converted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "converter_run.h"

using namespace plexidune::testing;
namespace fs = std::filesystem;

TEST_F(ConverterTest, AListThatIsNoListIsRefusedWithItsReason) {
  const fs::path deck = copy(fs::path(PLEXIDUNE_TEST_DATA_DIR) / "ppt" / "two-slides.ppt");
  const struct {
    std::string list, reason;
  } cases[] = {
      {dir_.string(), "it is a folder"},
      {"/dev/zero", "it is longer than 256 MiB"},
      {(dir_ / "missing.txt").string(), "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    const Outcome o = run(std::string(PLEXIDUNE_CONVERTER) + " --files-from " + quote(c.list) +
                          " " + quote(deck));
    EXPECT_EQ(o.status, 2) << o.err;
    EXPECT_NE(o.err.find(c.list + ": the list of names cannot be read: " + c.reason),
              std::string::npos)
        << o.err;
    EXPECT_FALSE(fs::exists(deck.string() + ".Plexidune.doc"));
  }
}

// What the command line names that cannot be what it is taken for (a list of names that is
// no list, an output folder that is a file or a document's name): each is a usage failure
// (status 2) naming it and the reason, in bounded time and memory, and no presentation of
// the batch is converted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

TEST_F(ConverterTest, AnOutputFolderThatNamesAFileOrADocumentIsAUsageError) {
  const fs::path deck = copy(fs::path(PLEXIDUNE_TEST_DATA_DIR) / "ppt" / "two-slides.ppt");
  std::ofstream(dir_ / "existing") << "a file";
  for (const std::string& output :
       {(dir_ / "existing").string(), (dir_ / "out.doc").string(), (dir_ / "OUT.DOCX").string()}) {
    SCOPED_TRACE(output);
    const Outcome o =
        run(std::string(PLEXIDUNE_CONVERTER) + " -o " + quote(output) + " " + quote(deck));
    EXPECT_EQ(o.status, 2) << o.err;
    EXPECT_NE(o.err.find("--output-dir takes a folder"), std::string::npos) << o.err;
  }
  EXPECT_FALSE(fs::exists(dir_ / "out.doc"));
  EXPECT_FALSE(fs::exists(deck.string() + ".Plexidune.doc"));
}

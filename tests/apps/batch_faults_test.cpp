// The converter's batch when its parts fail, through the real program: a save the flusher
// fails before the worker's run has ended, a descriptor limit far below the batch, and a
// flusher killed with saves in hand. Whatever happens, a deck is reported converted exactly
// when its document is on the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "converter_run.h"
#include "support/unprivileged.h"

using namespace plexidune::testing;
namespace fs = std::filesystem;

namespace {

const std::string kConverter = PLEXIDUNE_CONVERTER;
const std::string kSeams = PLEXIDUNE_CONVERTER_SEAMS;
const fs::path kFixture = fs::path(PLEXIDUNE_TEST_DATA_DIR) / "ppt" / "two-slides.ppt";

class BatchFaultsTest : public ConverterTest {
 protected:
  // `count` copies of a small deck, d0000.ppt and on, their names in the order of the jobs.
  std::vector<fs::path> decks(int count) {
    fs::create_directories(dir_ / "in");
    std::vector<fs::path> out;
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "in/d%04d.ppt", i);
      out.push_back(copy(kFixture, name));
    }
    return out;
  }

  // Each deck is reported failed (its name in a failure line) exactly when its document is
  // not in out/; returns how many were converted.
  int expectReportMatchesDisk(const std::vector<fs::path>& decks, const Outcome& o) {
    int converted = 0;
    for (const fs::path& deck : decks) {
      const fs::path doc = dir_ / "out" / (deck.filename().string() + ".Plexidune.doc");
      const bool failed = o.err.find(deck.filename().string() + ":") != std::string::npos;
      EXPECT_NE(failed, fs::exists(doc)) << deck << "\n" << o.err.substr(0, 2000);
      if (!failed) ++converted;
    }
    EXPECT_EQ(o.status, converted == static_cast<int>(decks.size()) ? 0 : 1) << o.err;
    return converted;
  }

  // The batch with only 64 descriptors for each process, and as many jobs.
  void convertUnderALowDescriptorLimit() {
    const auto all = decks(1000);
    const Outcome o = run("ulimit -n 64 && " + kConverter + " -q -j 64 -o " + quote(dir_ / "out") +
                          " " + quote(dir_ / "in") + "/*.ppt");
    EXPECT_EQ(o.err.find("too many files"), std::string::npos) << o.err.substr(0, 2000);
    EXPECT_EQ(expectReportMatchesDisk(all, o), 1000);
  }
};

// The flusher's answer that a save failed reaches the parent before the worker's closing
// "OK,All Done.": the deck is reported failed, its document is not there, and the decks
// around it are converted, one worker or several.
TEST_F(BatchFaultsTest, ASaveFailedBeforeTheRunsClosingIsReportedFailed) {
  for (const char* jobs : {"1", "3"}) {
    SCOPED_TRACE(std::string("-j ") + jobs);
    fs::remove_all(dir_ / "in");
    fs::remove_all(dir_ / "out");
    const auto all = decks(3);
    const Outcome o = run(kSeams + " --fail-save-before-closing=1 -- -j " + jobs + " -o " +
                          quote(dir_ / "out") + " " + quote(dir_ / "in") + "/*.ppt");
    EXPECT_EQ(expectReportMatchesDisk(all, o), 2);
    EXPECT_NE(o.err.find("d0001.ppt: The document was not saved: Word cannot save"),
              std::string::npos)
        << o.err;
    EXPECT_NE(o.err.find("the disk refused it (a test)"), std::string::npos) << o.err;
    EXPECT_EQ(occurrences(o.out, "OK,All Done."), 2) << o.out;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "out"), {}), 2);
  }
}

// 1,000 decks at 64 jobs within 64 descriptors: the parent starts only the workers it has
// room for, and the flusher holds only the passed files it has room for.
TEST_F(BatchFaultsTest, ALowDescriptorLimitFitsTheBatch) { convertUnderALowDescriptorLimit(); }

// Unprivileged, the system also bounds the files in flight between processes by that limit.
TEST_F(BatchFaultsTest, ALowDescriptorLimitFitsTheBatchOfAnUnprivilegedUser) {
  PLEXIDUNE_RUN_UNPRIVILEGED();
  convertUnderALowDescriptorLimit();
}

// The flusher dies (SIGKILL) with saves finished and not yet answered, and others held: a
// new flusher takes the saves still to come, the finished ones are found on the disk and
// reported converted, and the decks whose saves were lost are converted again, once. Every
// deck comes out, with one closing and one trace each, and nothing else is left in the
// folder.
TEST_F(BatchFaultsTest, AKilledFlusherIsReplacedAndTheReportMatchesTheDisk) {
  for (const std::string options : {"-j 1", "-j 8", "-j 8 --trace"}) {
    SCOPED_TRACE(options);
    fs::remove_all(dir_ / "in");
    fs::remove_all(dir_ / "out");
    const auto all = decks(200);
    const Outcome o = run(kSeams + " --kill-flusher-after=10 -- " + options + " -o " +
                          quote(dir_ / "out") + " " + quote(dir_ / "in") + "/*.ppt");
    EXPECT_EQ(expectReportMatchesDisk(all, o), 200);
    EXPECT_EQ(occurrences(o.out, "OK,All Done."), 200);
    if (options.find("--trace") != std::string::npos) {
      EXPECT_EQ(occurrences(o.err, "create Word.Application"), 200);
    }
    for (const auto& e : fs::directory_iterator(dir_ / "out"))
      EXPECT_EQ(e.path().extension(), ".doc") << e.path();
  }
}

}  // namespace

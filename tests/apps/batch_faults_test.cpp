// The converter's batch when its parts fail, through the real program: a save the flusher
// fails before the worker's run has ended, a descriptor limit far below the batch, a
// flusher killed with saves in hand, and named temporaries (a system without unnamed files)
// shared by batches that cannot see each other's processes, or left by a parent killed
// outright. Whatever happens, a deck is reported converted exactly when its document is on
// the disk, and no temporary is lost or left.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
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

// Without /proc the system's unnamed files cannot be named, and the saves go through named
// temporaries: a command line run so, in a mount namespace of its own (as root). (The
// sanitizers' run time cannot end a program without /proc: not in a sanitized build.)
std::string withoutProc(const std::string& command) {
  return "unshare --mount sh -c 'mount -t tmpfs none /proc && exec " + command + "'";
}

bool canRunWithoutProc() {
#ifdef __SANITIZE_ADDRESS__
  return false;
#else
  return ::geteuid() == 0 && run(withoutProc("true")).status == 0;
#endif
}

std::vector<std::string> temporariesIn(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind(".~", 0) == 0) out.push_back(e.path().filename());
  return out;
}

// Two batches into one folder, each in a PID namespace of its own, so that neither sees the
// other's processes (as two machines writing to one NFS folder do). One has used up 400
// process ids before it starts: the ids in the other's temporaries' names are those of
// processes gone in its own namespace. Every save of each comes out, and neither takes a
// temporary of the other's for a leftover.
TEST_F(BatchFaultsTest, NamedTemporariesOfBatchesThatCannotSeeEachOtherAreKept) {
  if (!canRunWithoutProc()) GTEST_SKIP() << "needs root and unshare, and no sanitizer";
  fs::create_directories(dir_ / "a");
  fs::create_directories(dir_ / "b");
  fs::create_directories(dir_ / "out");
  std::vector<fs::path> all;
  for (const char* side : {"a", "b"})
    for (int i = 0; i < 300; ++i)
      all.push_back(copy(kFixture, std::string(side) + "/" + side + std::to_string(i) + ".ppt"));
  // Both start together, once each is ready.
  const auto batch = [&](const char* side, int idsUsed) {
    const std::string ready = (dir_ / (std::string("ready.") + side)).string();
    return "unshare --pid --fork --mount sh -c 'mount -t tmpfs none /proc && "
           "for i in $(seq " +
           std::to_string(idsUsed) + "); do /bin/true; done; touch " + ready + "; while [ ! -e " +
           (dir_ / "go").string() + " ]; do sleep 0.005; done; exec " + kConverter +
           " -q -j 8 -o " + (dir_ / "out").string() + " " + (dir_ / side).string() + "/*.ppt'";
  };
  const Outcome o = run("{ " + batch("a", 1) + " & a=$!; " + batch("b", 400) +
                        " & b=$!; while [ ! -e " + quote(dir_ / "ready.a") + " ] || [ ! -e " +
                        quote(dir_ / "ready.b") + " ]; do sleep 0.01; done; touch " +
                        quote(dir_ / "go") + "; wait $a; s=$?; wait $b; echo $s $?; }");
  EXPECT_EQ(o.out, "0 0\n") << o.err.substr(0, 3000);
  for (const fs::path& deck : all)
    EXPECT_TRUE(fs::exists(dir_ / "out" / (deck.filename().string() + ".Plexidune.doc"))) << deck;
  EXPECT_EQ(temporariesIn(dir_ / "out"), std::vector<std::string>{});
}

// The processes whose command line names `text`.
int processesNaming(const std::string& text) {
  int n = 0;
  for (const auto& e : fs::directory_iterator("/proc")) {
    std::ifstream in(e.path() / "cmdline");
    const std::string line(std::istreambuf_iterator<char>(in), {});
    if (line.find(text) != std::string::npos) ++n;
  }
  return n;
}

// A parent killed outright takes its workers and its flusher with it, and they leave no
// temporary: each worker removes what it was writing, the flusher the saves it had not begun.
// (The kill finds the flusher with saves in hand in some rounds only: three are run.)
TEST_F(BatchFaultsTest, AParentKilledOutrightLeavesNoNamedTemporary) {
  if (!canRunWithoutProc()) GTEST_SKIP() << "needs root and unshare, and no sanitizer";
  decks(400);
  const fs::path out = dir_ / "out";
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    fs::remove_all(out);
    const Outcome o = run("{ " +
                          withoutProc(kConverter + " -q -j 8 -o " + out.string() + " " +
                                      (dir_ / "in").string() + "/*.ppt") +
                          " & pid=$!; for i in $(seq 1000); do "
                          "[ $(ls " +
                          quote(out) +
                          " 2>/dev/null | wc -l) -ge 40 ] && break; "
                          "sleep 0.005; done; kill -9 $pid; wait $pid; echo $?; }");
    EXPECT_EQ(o.out, "137\n") << o.err;
    for (int i = 0; i < 500 && processesNaming(out.string()) > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(processesNaming(out.string()), 0);
    EXPECT_EQ(temporariesIn(out), std::vector<std::string>{});
  }
}

}  // namespace

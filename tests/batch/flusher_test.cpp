// The flusher, in a process of its own as the pool starts it: a terminating signal that comes
// while it finishes one save drops the saves it holds and has not begun (a named temporary
// is removed, an unnamed file let go, each answered failed), lets the one begun finish, and
// ends the flusher by that signal.
#include "batch/flusher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "batch/descriptor.h"
#include "batch/frame.h"
#include "batch/save_record.h"
#include "batch/seams.h"

using namespace plexidune::batch;
namespace fs = std::filesystem;

namespace {

class FlusherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("plexidune-flusher-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path named(const std::string& name) {
    const fs::path p = dir_ / name;
    std::ofstream(p) << "bytes of " << name;
    return p;
  }

  // The next frame from the flusher, waiting for it.
  Frame answer() {
    while (true) {
      if (auto frame = reader_.next()) return *frame;
      char buffer[4096];
      const ssize_t n = ::read(answers_.get(), buffer, sizeof buffer);
      if (n <= 0) return {'?', "the flusher ended"};
      reader_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  fs::path dir_;
  Descriptor answers_;
  FrameReader reader_;
};

bool appears(const fs::path& p) {
  for (int i = 0; i < 2000 && !fs::exists(p); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return fs::exists(p);
}

TEST_F(FlusherTest, ASignalDropsTheSavesNotBegunAndLetsTheOneBegunFinish) {
  auto [flusherSaves, saves] = makeSocketPair(SOCK_SEQPACKET);
  auto [answers, answering] = makePipe();
  auto [gateOut, gateIn] = makePipe();
  ASSERT_TRUE(flusherSaves && answers && gateOut);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    saves.reset();
    answers.reset();
    gateIn.reset();
    // The first batch of saves, once finished, waits for the test before it is answered.
    seams.finished = [gate = gateOut.get()](std::size_t) {
      char byte;
      (void)!::read(gate, &byte, 1);
    };
    runFlusher(flusherSaves.get(), answering.get(), 3);
  }
  flusherSaves.reset();
  answering.reset();
  gateOut.reset();
  answers_ = std::move(answers);

  // The save begun: a named temporary, finished under its name.
  const fs::path first = named("first.tmp");
  ASSERT_TRUE(sendSave(saves.get(), saveRecord(0, first, dir_ / "first.doc"), -1));
  EXPECT_EQ(answer().kind, kSaveTaken);
  ASSERT_TRUE(appears(dir_ / "first.doc"));  // renamed: its batch is being finished

  // Two saves held and not begun: a named temporary and an unnamed file.
  const fs::path second = named("second.tmp");
  ASSERT_TRUE(sendSave(saves.get(), saveRecord(1, second, dir_ / "second.doc"), -1));
  const int unnamed = ::open(dir_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  ASSERT_GE(unnamed, 0);
  ASSERT_EQ(::write(unnamed, "third", 5), 5);
  ASSERT_TRUE(sendSave(saves.get(), saveRecord(2, "", dir_ / "third.doc"), unnamed));
  ::close(unnamed);
  EXPECT_EQ(answer().kind, kSaveTaken);
  EXPECT_EQ(answer().kind, kSaveTaken);

  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  std::map<std::string, Frame> byJob;
  for (int i = 0; i < 2; ++i) {
    const Frame f = answer();
    const auto parts = fields(f.payload);
    ASSERT_GE(parts.size(), 2u) << f.payload;
    byJob[parts[1]] = f;
  }
  for (const char* job : {"1", "2"}) {
    ASSERT_TRUE(byJob.count(job)) << job;
    EXPECT_EQ(byJob[job].kind, kSaveFailed) << job;
    EXPECT_NE(byJob[job].payload.find("the batch was stopped"), std::string::npos);
  }
  ASSERT_EQ(::write(gateIn.get(), "", 1), 1);  // the begun save may be answered now
  const Frame done = answer();
  EXPECT_EQ(done.kind, kSaveDone);
  EXPECT_EQ(fields(done.payload).at(1), "0");

  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  // Only the finished document is left.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir_)) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"first.doc"});
}

}  // namespace

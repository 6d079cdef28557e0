// The shared job order: processes that race for jobs take each one exactly once, the largest
// first, and the claims say who took which.
#include "batch/job_order.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <vector>

using namespace plexidune::batch;

namespace {

TEST(JobOrderTest, TheLargestComeFirstAndTiesKeepTheirOrder) {
  const std::vector<std::uintmax_t> sizes = {5, 9, 5, 0, 9, 7};
  EXPECT_EQ(largestFirst({0, 1, 2, 3, 4, 5}, sizes), (std::vector<std::size_t>{1, 4, 5, 0, 2, 3}));
  EXPECT_EQ(largestFirst({3, 2, 0}, sizes), (std::vector<std::size_t>{2, 0, 3}));
}

TEST(JobOrderTest, RacingProcessesTakeEachJobOnce) {
  constexpr std::size_t kJobs = 5000;
  constexpr std::uint32_t kTakers = 8;
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < kJobs; ++i) order.push_back(kJobs - 1 - i);
  JobOrder shared(order);
  ASSERT_TRUE(shared.shared());

  std::vector<int> reads;
  std::vector<pid_t> takers;
  for (std::uint32_t id = 1; id <= kTakers; ++id) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(ends[0]);
      while (const auto job = shared.take(id)) {
        const auto taken = static_cast<std::uint32_t>(*job);
        if (::write(ends[1], &taken, sizeof taken) != sizeof taken) _exit(1);
      }
      _exit(0);
    }
    ::close(ends[1]);
    reads.push_back(ends[0]);
    takers.push_back(pid);
  }
  std::map<std::size_t, std::uint32_t> takenBy;
  for (std::uint32_t id = 1; id <= kTakers; ++id) {
    std::uint32_t job;
    while (::read(reads[id - 1], &job, sizeof job) == sizeof job)
      EXPECT_TRUE(takenBy.emplace(job, id).second) << "job " << job << " taken twice";
    ::close(reads[id - 1]);
  }
  for (pid_t pid : takers) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(takenBy.size(), kJobs);
  for (std::size_t position = 0; position < kJobs; ++position)
    EXPECT_EQ(shared.claimant(position), takenBy[shared.job(position)]) << position;
  EXPECT_FALSE(shared.take(kTakers + 1));  // none is left for anyone
}

}  // namespace

// The jobs of a batch in the order they are to start, shared by the pool's processes: a
// worker that is free takes the next one for itself, so that no job waits for the parent to
// hand it out. Taking a job writes the worker's number into the job's claim, which no other
// worker can then change: a job is never run twice, and should a worker end, its claims say
// which job it had taken.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace plexidune::batch {

// The jobs by size, the largest first (ties in their given order): a batch then ends with
// small ones filling the places, instead of one large deck started last keeping it open
// alone.
std::vector<std::size_t> largestFirst(const std::vector<std::size_t>& jobs,
                                      const std::vector<std::uintmax_t>& sizes);

class JobOrder {
 public:
  // Made before the processes that share it are forked.
  explicit JobOrder(std::vector<std::size_t> order);
  ~JobOrder();
  JobOrder(const JobOrder&) = delete;
  JobOrder& operator=(const JobOrder&) = delete;

  // Whether the workers can take their jobs themselves (the shared memory was to be had).
  bool shared() const { return next_ != nullptr; }
  std::size_t size() const { return order_.size(); }
  std::size_t job(std::size_t position) const { return order_[position]; }
  // The worker that took the job at `position`, 0 for none.
  std::uint32_t claimant(std::size_t position) const {
    return claims_ ? claims_[position].load() : 0;
  }

  // The next job no one has taken, now worker `id`'s (from 1); none once all are taken.
  std::optional<std::size_t> take(std::uint32_t id);

 private:
  std::vector<std::size_t> order_;
  std::size_t bytes_ = 0;
  std::atomic<std::uint32_t>* next_ = nullptr;
  std::atomic<std::uint32_t>* claims_ = nullptr;
};

}  // namespace plexidune::batch

// The shared job order, in memory the forked processes share.
#include "batch/job_order.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>
#include <utility>

namespace plexidune::batch {

std::vector<std::size_t> largestFirst(const std::vector<std::size_t>& jobs,
                                      const std::vector<std::uintmax_t>& sizes) {
  std::vector<std::size_t> order = jobs;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
  return order;
}

JobOrder::JobOrder(std::vector<std::size_t> order) : order_(std::move(order)) {
  bytes_ = sizeof(std::atomic<std::uint32_t>) * (order_.size() + 1);
  void* at = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return;
  auto* words = static_cast<std::atomic<std::uint32_t>*>(at);
  for (std::size_t i = 0; i <= order_.size(); ++i) new (words + i) std::atomic<std::uint32_t>(0);
  next_ = words;
  claims_ = words + 1;
}

JobOrder::~JobOrder() {
  if (next_) ::munmap(next_, bytes_);
}

std::optional<std::size_t> JobOrder::take(std::uint32_t id) {
  if (!next_) return std::nullopt;
  for (std::uint32_t k = next_->load(); k < order_.size(); ++k) {
    std::uint32_t nobody = 0;
    if (!claims_[k].compare_exchange_strong(nobody, id)) continue;
    std::uint32_t seen = next_->load();
    while (seen < k + 1 && !next_->compare_exchange_weak(seen, k + 1)) {
    }
    return order_[k];
  }
  return std::nullopt;
}

}  // namespace plexidune::batch

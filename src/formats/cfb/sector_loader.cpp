// Loading a compound file's blocks on demand, from a mapping or through reads.
#include "formats/cfb/sector_loader.h"

#include <algorithm>
#include <cstring>

namespace plexidune::formats::cfb {

SectorLoader::SectorLoader(std::size_t size, ReadAt readAt)
    // Left unset: what is never loaded is never looked at, so a large file costs no memory
    // for the parts that are not read.
    : buffer_(new std::byte[std::max<std::size_t>(size, 1)]),
      size_(size),
      loaded_(((size >> kBlockShift) + 1), false),
      readAt_(std::move(readAt)) {}

SectorLoader::SectorLoader(Bytes mapped)
    : mapped_(mapped.data()), size_(mapped.size()), loaded_(((size_ >> kBlockShift) + 1), false) {}

Status SectorLoader::load(std::size_t offset, std::size_t count) {
  if (offset >= size_ || count == 0) return Ok{};
  const std::size_t end = offset + std::min(count, size_ - offset);
  std::size_t block = offset >> kBlockShift;
  const std::size_t lastBlock = (end - 1) >> kBlockShift;
  while (block <= lastBlock) {
    if (loaded_[block]) {
      ++block;
      continue;
    }
    std::size_t runEnd = block;
    while (runEnd <= lastBlock && !loaded_[runEnd]) ++runEnd;
    const std::size_t from = block << kBlockShift;
    const std::size_t to = std::min(runEnd << kBlockShift, size_);
    std::size_t got = to - from;
    if (!mapped_) {
      auto read = readAt_(buffer_.get() + from, to - from, from);
      if (!read && !failure_) failure_ = read.error();
      got = read ? std::min(*read, to - from) : 0;
    }
    if (got < to - from) std::memset(buffer_.get() + from + got, 0, to - from - got);
    read_ += got;
    for (std::size_t b = block; b < runEnd; ++b) loaded_[b] = true;
    block = runEnd;
  }
  if (failure_) return *failure_;
  return Ok{};
}

}  // namespace plexidune::formats::cfb

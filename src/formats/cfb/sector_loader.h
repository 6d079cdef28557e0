// A compound file on a disk, read as its reader comes to need it rather than whole. A
// presentation's pictures, often most of its file, are then never read at all: only the
// header, the allocation tables, the directory and the streams asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "formats/common/byte_cursor.h"
#include "formats/common/result.h"

namespace plexidune::formats::cfb {

class SectorLoader {
 public:
  // Fills `into` with up to `count` bytes of the file from `offset` and says how many there
  // were; fewer only where the file ends. An error for a read the system refused.
  using ReadAt =
      std::function<Result<std::size_t>(std::byte* into, std::size_t count, std::uint64_t offset)>;

  // `size`: how many bytes of the file there are to read.
  SectorLoader(std::size_t size, ReadAt readAt);
  // A file the system has mapped into memory, which it reads as its pages are looked at:
  // loading only counts what is read.
  explicit SectorLoader(Bytes mapped);

  // The whole file's span. Only what load has covered may be looked at.
  Bytes bytes() const { return {mapped_ ? mapped_ : buffer_.get(), size_}; }

  // Makes [offset, offset + count) of the file, as far as it lies inside the file, readable
  // in bytes(). Bytes the file no longer holds (another program shortened it since its size
  // was taken) read as zeros. A read the system refused fails the load; its bytes read as
  // zeros too, and the failure is kept (see failure), since a reader may go on past a part
  // it cannot use.
  Status load(std::size_t offset, std::size_t count);

  // The first read the system refused, if any: the file's reading failed whatever the
  // reader made of the bytes it got.
  const std::optional<Error>& failure() const { return failure_; }

  // How many bytes were read from the file so far.
  std::size_t bytesRead() const { return read_; }

 private:
  // Reads happen in blocks of this size, so that the sectors of a stream that lie close
  // together cost one read.
  static constexpr std::size_t kBlockShift = 15;

  std::unique_ptr<std::byte[]> buffer_;
  const std::byte* mapped_ = nullptr;
  std::size_t size_;
  std::vector<bool> loaded_;  // per block
  ReadAt readAt_;
  std::size_t read_ = 0;
  std::optional<Error> failure_;
};

}  // namespace plexidune::formats::cfb

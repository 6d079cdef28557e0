// What opening a presentation asks of the system: a plain file opened for reading, read at
// the offsets the compound file's own structure names, and the local time that date fields
// show. One implementation for each platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace plexidune::files {

// Why a file that is not there cannot be opened, in the words the file's reading uses.
inline constexpr char16_t kNoSuchFile[] = u"the file does not exist.";

// How a reading fails, in the caller's own terms: called with the file's name and a reason a
// user understands, it throws (it never returns).
using ReadingFailure = void (*)(std::u16string_view fileName, std::u16string_view reason);

// A file opened read-only and without a lock, so another program may hold it open or write
// it. Only a plain file on a disk opens: a folder, a pipe or a device fails through `fail`
// with a reason a user understands, as does every failure to read.
class ReadOnlyFile {
 public:
  ReadOnlyFile(const std::u16string& fileName, ReadingFailure fail);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // The size the file had when it was opened.
  std::uint64_t size() const { return size_; }
  // Reads up to `count` bytes at `offset`; fewer only where the file ends.
  std::size_t readAt(std::byte* into, std::size_t count, std::uint64_t offset);
  // The first `count` bytes of the file mapped into memory, readable for as long as the
  // file is open, or null where the system cannot map it (then readAt is the way). Only the
  // pages looked at are read, straight from the system's cache of the file. Bytes the file
  // no longer holds, should another program shorten it meanwhile, read as zeros.
  const std::byte* map(std::size_t count);
  // Fails if a page of the mapping inside the file could not be read (it read
  // as zeros), as readAt would have for that read.
  void checkMappedReading();

 private:
  [[noreturn]] void fail(std::u16string_view reason) const;

  std::u16string fileName_;
  ReadingFailure fail_;
  std::intptr_t handle_;
  std::uint64_t size_ = 0;
  void* mapped_ = nullptr;
  std::size_t mappedSize_ = 0;
};

// The local time now.
std::tm localTimeNow();

}  // namespace plexidune::files

// The frames the batch's processes send each other through pipes: one byte of kind, four of
// length (host order: both ends are this program), then the payload. The one writer and
// the one reader of that format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plexidune::batch {

enum Kind : char {
  // From a worker; a job's frames end with its closing.
  kStarted = 's',     // the worker has begun a job (its index)
  kOut = 'o',         // standard output text
  kErr = 'e',         // standard error text (the trace)
  kIdle = 'i',        // the worker found no job left to take for itself
  kHandedOver = 'h',  // the run handed a save to the flusher (its temporary, if named)
  kSlides = 'n',      // the slides of the presentation the run walked, just before the closing
  kClosingOut = 'c',  // the closing message, converted
  kClosingErr = 'x',  // the closing message, failed
  // From the flusher.
  kSaveTaken = 't',   // it holds a save now (its number, job, target, temporary and the
                      // file's device and inode)
  kSaveDone = 'k',    // a save is finished (its number and job)
  kSaveFailed = 'z',  // a save failed (number, job, target and why; the number 0 for a
                      // save it never held)
};

struct Frame {
  char kind;
  std::string payload;
};

// The frame's bytes.
std::string encodeFrame(char kind, std::string_view payload);

// Writes a whole frame (a short write is carried on); false when the reader is gone.
bool sendFrame(int fd, char kind, std::string_view payload);

// Cuts frames out of the bytes of a stream as they come, however they were torn apart on
// the way. A header announcing more than `mostBytes` of payload is damage, not a frame to
// wait for: the reader stops there.
class FrameReader {
 public:
  static constexpr std::uint32_t kMostBytes = 256u << 20;
  explicit FrameReader(std::uint32_t mostBytes = kMostBytes) : mostBytes_(mostBytes) {}

  void append(const char* data, std::size_t size) { bytes_.append(data, size); }
  // The next whole frame, if one has come.
  std::optional<Frame> next();
  // A frame too long to be one of ours was announced.
  bool damaged() const { return damaged_; }
  // Bytes of a frame not yet whole: at the end of the stream, a frame torn off.
  bool partial() const { return bytes_.size() > from_; }

 private:
  std::string bytes_;
  std::size_t from_ = 0;  // the bytes before are taken
  std::uint32_t mostBytes_;
  bool damaged_ = false;
};

// A payload's parts, separated by NUL ("a\0b\0c"), and the payload of parts.
std::vector<std::string> fields(std::string_view payload);
std::string joinFields(const std::vector<std::string>& parts);

// Reads exactly `size` bytes; false at the end of the stream or on an error.
bool readAll(int fd, char* data, std::size_t size);

}  // namespace plexidune::batch

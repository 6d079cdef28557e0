// Reads a PowerPoint 97-2003 presentation into the presentation model, or says plainly
// why it will not: another kind of file, a password, an older PowerPoint, or damage.
#pragma once

#include <string>
#include <vector>

#include "formats/cfb/sector_loader.h"
#include "formats/common/byte_cursor.h"
#include "formats/common/result.h"
#include "formats/ppt/presentation.h"

namespace plexidune::formats::ppt {

enum class Refusal : int {  // stored in Error::code
  Damaged = 0,
  NotCompoundFile = 1,
  ZipContainer = 2,
  NoPowerPointStream = 3,
  Encrypted = 4,
  OldFormat = 5,
  UnsupportedEncryption = 6,
};

struct ReadOptions {
  // The moment of the run, local time, for date and time fields.
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The passwords to try, in turn, on a password-protected file (after the one PowerPoint gives
// files protected only against changes).
using Passwords = std::vector<std::u16string>;

// The bytes of a whole .ppt file; they need not outlive the call.
Result<Presentation> readPresentation(Bytes file, const ReadOptions& options = {},
                                      const Passwords& passwords = {});
// The same for a file read from a disk as the reader needs it: of a file's streams, only
// those that hold the presentation are read.
Result<Presentation> readPresentation(cfb::SectorLoader& file, const ReadOptions& options = {},
                                      const Passwords& passwords = {});

// How many bytes from the start of a file readPresentation can use at most, worked out from
// the file's first 512 bytes (all of it when shorter): reading only these gives the same
// result as reading the whole file. Refused as readPresentation refuses a file whose header
// is not a PowerPoint 97-2003 file's.
Result<std::uint64_t> presentationSize(Bytes head);

}  // namespace plexidune::formats::ppt

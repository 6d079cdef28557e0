// Reads a PowerPoint 2007 or later presentation (.pptx, .pptm, .ppsx, .ppsm, .potx, .potm)
// into the presentation model the 97-2003 reader fills, or says plainly why it will not.
#pragma once

#include <string>
#include <vector>

#include "formats/common/byte_cursor.h"
#include "formats/common/result.h"
#include "formats/ppt/presentation.h"
#include "formats/ppt/presentation_reader.h"
#include "formats/pptx/package.h"

namespace plexidune::formats::pptx {

enum class Refusal : int {  // stored in Error::code
  Damaged = 0,              // the message says what is damaged, hostile archives included
  NotOfficePackage = 1,     // a zip archive, but no Office document
  NotPresentation = 2,      // an Office document of another kind; the message says which
};

struct ReadStatistics {
  std::uint64_t bytesInflated = 0;  // of the parts read, pictures and media never among them
  std::vector<std::string> partsRead = {};
};

// The bytes of a whole package, held by the caller for the call (a mapping of a file, or a
// package decrypted into memory). `options` gives the moment date fields show.
Result<ppt::Presentation> readPresentation(Bytes package, const ppt::ReadOptions& options = {},
                                           ReadStatistics* statistics = nullptr,
                                           const PackageLimits& limits = {});

// True when the bytes are a zip package of the PowerPoint 2007 and later family: a
// [Content_Types].xml and a main part that is a presentation. Nothing else is inflated.
bool isPresentationPackage(Bytes package);

}  // namespace plexidune::formats::pptx

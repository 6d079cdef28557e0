// Reads the document of a PowerPoint 95 presentation into the presentation model that
// PowerPoint 97-2003 decks fill: its slides in order, each slide's shapes and their text,
// and each slide's notes page.
#pragma once

#include "formats/common/byte_cursor.h"
#include "formats/common/result.h"
#include "formats/ppt/presentation.h"

namespace plexidune::formats::ppt {

// The bytes of the "PowerPoint Document" stream of a file PowerPoint 95 saved. Refused with
// Refusal::OldFormat when the stream is not laid out as PowerPoint 95 lays it out (an older
// PowerPoint's), with Refusal::Damaged when it is but its document cannot be found.
Result<Presentation> readPowerPoint95(Bytes document);

}  // namespace plexidune::formats::ppt

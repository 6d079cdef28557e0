// Opening a presentation file for Presentations.Open: read-only and no further than its own
// structure reaches, parsed by the PowerPoint reader; a file that cannot be opened fails with
// a reason a user understands.
#pragma once

#include <memory>
#include <string>

#include "office/powerpoint/open_presentation.h"

namespace plexidune::powerpoint {

// The presentation in `fileName`, or AutomationError PowerPointError::Unspecified naming the file
// and saying why it could not be opened. The file is never written or locked.
std::shared_ptr<OpenPresentation> openPresentationFile(const std::u16string& fileName);

}  // namespace plexidune::powerpoint

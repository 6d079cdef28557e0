// Opening a presentation file for Presentations.Open: read-only and no further than its own
// structure reaches, parsed by the PowerPoint reader; a file that cannot be opened fails with
// a reason a user understands.
#pragma once

#include <memory>
#include <string>

#include "formats/ppt/file_kind.h"
#include "office/powerpoint/open_presentation.h"
#include "office/powerpoint/passwords.h"

namespace plexidune::powerpoint {

// The presentation in `fileName`, or AutomationError PowerPointError::Unspecified naming the file
// and saying why it could not be opened. The file is never written or locked. A
// password-protected one opens with the first of `passwords` that is right (and one asked for
// is added to them).
std::shared_ptr<OpenPresentation> openPresentationFile(const std::u16string& fileName,
                                                       Passwords& passwords);

// What kind of file `fileName` is, from its content (its header and directory only); throws
// as openPresentationFile does when it cannot be read at all.
formats::ppt::FileKind presentationFileKind(const std::u16string& fileName);

}  // namespace plexidune::powerpoint

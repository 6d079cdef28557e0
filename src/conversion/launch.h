// The launch of the two applications that Start makes: each step attempted once, a
// failing step skipped.
#pragma once

#include <optional>
#include <string>

namespace plexidune::conversion {

// Creates "Word.Application" into WordApp, makes it visible and adds a blank document;
// creates "Powerpoint.Application" into PowerPointApp, makes it visible and opens
// PresentationPath.
void LaunchApplications();

// Why the last launch's Open failed, in the presentation program's words; empty when it
// succeeded (or when there was no presentation program to ask). The run's closing message
// reports it, so that a presentation that could not be read is never reported as done.
inline std::optional<std::u16string> OpenFailure;

// Why the last launch could not create the word processor, in the system's words; empty
// when it could. The closing message says it beside "could not be started".
inline std::optional<std::u16string> WordStartFailure;

// The path that the last successful Open opened: the presentation the run walks, and so
// the one the document is named after. A later drop changes PresentationPath but not this,
// and neither does a later launch whose Open fails, since the earlier presentation stays
// open. Empty while no Open has succeeded: then there is nothing to save.
inline std::u16string OpenedPresentationPath;

}  // namespace plexidune::conversion

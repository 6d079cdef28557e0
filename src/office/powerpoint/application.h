// The presentation program "Powerpoint.Application" as the programs see it. Like PowerPoint,
// the process has one instance: every creation returns it, and its presentations stay open
// while it lives, after a client has released every reference.
#pragma once

#include <string>

#include "formats/ppt/presentation.h"
#include "office/powerpoint/passwords.h"
#include "platform/automation/object.h"

namespace plexidune::powerpoint {

// Registers "Powerpoint.Application" with CreateObject; its instances open password-protected
// presentations with `passwords`.
void registerPowerPoint(Passwords passwords = {});

// Ends the process's instance as it ends with the program that started it: its
// presentations close, references still held answer that it has disconnected, and the next
// creation starts a new instance. A host that runs the program once per file calls it at
// the end of each run.
void endInstance();

// Opens `model` in the process's instance as if read from `fullName`, in a new window that
// becomes the active one, and returns the Presentation object: the way tests open a
// presentation model directly, as Presentations.Open opens a file.
automation::ObjectRef openPresentationModel(formats::ppt::Presentation model,
                                            std::u16string fullName);

}  // namespace plexidune::powerpoint

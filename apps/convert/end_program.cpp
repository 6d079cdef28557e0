// Clearing what a run leaves in the process beyond its own value: the presentation program's
// one instance and the clipboard.
#include "convert/end_program.h"

#include "office/powerpoint/application.h"
#include "platform/clipboard/clipboard.h"

namespace plexidune::convert {

void endProgram() {
  // The presentation program keeps one instance, as PowerPoint does, which releasing the
  // run's reference does not end.
  powerpoint::endInstance();
  // The clipboard a new process would find: a table of this deck must never be pasted
  // into the next one's document.
  clipboard::setContent({});
}

}  // namespace plexidune::convert

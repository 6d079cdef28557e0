// Clearing everything a run leaves in the process: the presentation program's instance, the
// program's globals, the save's redirection and the clipboard.
#include "convert/end_program.h"

#include "conversion/launch.h"
#include "office/powerpoint/application.h"
#include "office/word/save_location.h"
#include "platform/clipboard/clipboard.h"
#include "shared/module1.h"

namespace plexidune::convert {

void endProgram() {
  powerpoint::endInstance();
  PresentationPath.clear();
  WordApp.reset();
  PowerPointApp.reset();
  CurrentShape.reset();
  SlideIndex = 0;
  OutputPath.clear();
  conversion::OpenFailure.reset();
  conversion::OpenedPresentationPath.clear();
  word::saveLocation = nullptr;
  // The clipboard a new process would find: a table of this deck must never be pasted
  // into the next one's document.
  clipboard::setContent({});
}

}  // namespace plexidune::convert

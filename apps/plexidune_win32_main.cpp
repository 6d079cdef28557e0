// The window program on Windows, a GUI program without a console: registers the classes
// CreateObject makes, puts the clipboard on the Windows clipboard, and runs WaitForm as
// the start-up object.
#include <windows.h>

#include "office/powerpoint/application.h"
#include "office/word/application.h"
#include "platform/clipboard/desktop_clipboard.h"
#include "platform/forms/application.h"
#include "platform/scripting/file_system_object.h"
#include "window/wait_form.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int argc = 0;
  char* argv[] = {nullptr};
  plexidune::forms::Application app(argc, argv);
  app.SetTitle(u"Plexidune");
  app.SetVersion("2.00");

  plexidune::scripting::registerFileSystemObject();
  plexidune::word::registerWord();
  plexidune::powerpoint::registerPowerPoint();
  plexidune::clipboard::InstallDesktopBackend();

  plexidune::window::WaitForm form;
  return app.Run(form);
}

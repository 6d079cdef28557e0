// The window program: registers the classes CreateObject makes, puts the clipboard on the
// desktop's, and runs WaitForm as the start-up object. Files named on its command line (a
// desktop's "Open with") are dropped on the path box once the window is up.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "office/powerpoint/application.h"
#include "office/word/application.h"
#include "platform/automation/text.h"
#include "platform/clipboard/desktop_clipboard.h"
#include "platform/forms/application.h"
#include "platform/forms/timer.h"
#include "platform/scripting/file_system_object.h"
#include "platform/translation/translated.h"
#include "screenshot_tour.h"
#include "window/wait_form.h"

int main(int argc, char** argv) {
  // Before anything is shown: the window and its messages in the user's language.
  plexidune::translation::useUserLanguage();
  plexidune::forms::Application app(argc, argv);
  app.SetTitle(u"Plexidune");
  app.SetVersion("2.00");

  plexidune::scripting::registerFileSystemObject();
  plexidune::word::registerWord();
  plexidune::powerpoint::registerPowerPoint();
  plexidune::clipboard::InstallDesktopBackend();

  plexidune::window::WaitForm form;
  // Not for users: scripts/screenshots.sh has the program photograph itself.
  if (argc == 4 && std::strcmp(argv[1], "--screenshot-tour") == 0) {
    plexidune::StartScreenshotTour(form, argv[2], argv[3]);
    return app.Run(form);
  }

  // The files as a file manager's drop names them: full paths, in the order given. They
  // are dropped once the window shows (after the advice of Load), as a person's drop can
  // come only then; the drop's own handler decides, so a refused name changes nothing.
  std::vector<std::u16string> files;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(argv[i], ec);
    files.push_back(
        plexidune::automation::utf16((ec ? argv[i] : path.lexically_normal()).string()));
  }
  plexidune::forms::Timer commandLineDrop(form, "CommandLineDrop");
  if (!files.empty()) {
    commandLineDrop.OnTimer([&] {
      if (!form.Shown()) return;
      commandLineDrop.SetEnabled(false);
      plexidune::forms::DataObject data(files, false);
      form.Text1.RaiseOLEDragDrop(data, /*copy*/ 1, 0, 0, 0, 0);
    });
    commandLineDrop.SetInterval(20);
  }
  return app.Run(form);
}

// The window program on Windows, a GUI program without a console: registers the classes
// CreateObject makes, puts the clipboard on the Windows clipboard, and runs WaitForm as
// the start-up object. Files named on its command line (Explorer's "Open with") are
// dropped on the path box once the window is up.
// <windows.h> comes before the headers that build on it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <string>
#include <vector>

#include "office/powerpoint/application.h"
#include "office/word/application.h"
#include "platform/automation/com/create_installed.h"
#include "platform/clipboard/desktop_clipboard.h"
#include "platform/forms/application.h"
#include "platform/forms/timer.h"
#include "platform/scripting/file_system_object.h"
#include "platform/translation/translated.h"
#include "window/wait_form.h"

namespace {

// The files named on the command line, as full paths in the order given.
std::vector<std::u16string> commandLineFiles() {
  std::vector<std::u16string> files;
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args) return files;
  for (int i = 1; i < count; ++i) {
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(args[i], static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length > full.size()) {
      full.resize(length);
      length = GetFullPathNameW(args[i], length, full.data(), nullptr);
    }
    std::wstring path = length ? full.substr(0, length) : std::wstring(args[i]);
    files.emplace_back(path.begin(), path.end());
  }
  LocalFree(args);
  return files;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Before anything is shown: the window and its messages in the user's language.
  plexidune::translation::useUserLanguage();
  int argc = 0;
  char* argv[] = {nullptr};
  plexidune::forms::Application app(argc, argv);
  app.SetTitle(u"Plexidune");
  app.SetVersion("2.00");

  plexidune::scripting::registerFileSystemObject();
  plexidune::word::registerWord();
  plexidune::powerpoint::registerPowerPoint();
  // The installed Word, PowerPoint and script run time where the computer has them, the
  // program's own where it has not.
  for (const char16_t* progId :
       {u"Word.Application", u"Powerpoint.Application", u"Scripting.FileSystemObject"})
    plexidune::automation::com::chooseSource(progId, plexidune::automation::com::Source::Preferred);
  plexidune::clipboard::InstallDesktopBackend();

  plexidune::window::WaitForm form;
  // Dropped once the window shows (after the advice of Load), as a person's drop can come
  // only then; the drop's own handler decides, so a refused name changes nothing.
  std::vector<std::u16string> files = commandLineFiles();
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

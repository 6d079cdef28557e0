// The application over the Win32 message loop: OLE set up for drag and drop, the common
// controls registered, and the start-up object's Load, Show and events until the end.

// <windows.h> comes before the headers that build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
// clang-format on

#include "platform/forms/application.h"
#include "platform/forms/end.h"
#include "platform/forms/form.h"
#include "platform/forms/message_box.h"

namespace plexidune::forms {

struct Application::Native {
  bool ole = false;
};

// The arguments are the C run time's; a Windows program takes no others here.
Application::Application(int&, char**) : native_(std::make_unique<Native>()) {
  // Drag and drop needs OLE on the one user-interface thread, a single-threaded apartment.
  native_->ole = SUCCEEDED(OleInitialize(nullptr));
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
}

Application::~Application() {
  if (native_->ole) OleUninitialize();
}

void Application::SetTitle(const std::u16string& title) { SetAppTitle(title); }

// The program file's version resource says it to the desktop.
void Application::SetVersion(const std::string&) {}

int Application::Run(Form& startup) {
  startup.RaiseLoad();
  if (Ended()) return 0;
  startup.Show();
  if (Ended()) return 0;
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

}  // namespace plexidune::forms

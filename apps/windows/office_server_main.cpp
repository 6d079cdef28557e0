// plexidune-office: Plexidune's own word processor and presentation program as an
// out-of-process automation server, so that a COM client (the converter among them) can
// drive them exactly as it drives Word and PowerPoint. COM starts it with /Automation (and
// -Embedding); each of its applications serves one client, and the server ends when the
// last object it handed out is released. /RegServer and
// /UnregServer register it for the current user as "Plexidune.Word" and
// "Plexidune.PowerPoint".
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "office/powerpoint/application.h"
#include "office/word/application.h"
#include "platform/automation/com/class_factory.h"
#include "platform/automation/com/com_runtime.h"
#include "platform/automation/com/object_dispatch.h"
#include "platform/automation/create_object.h"
#include "platform/automation/text.h"
#include "platform/clipboard/desktop_clipboard.h"

int plexidune_utf8_main(int argc, char** argv);

namespace {

using namespace plexidune;
using namespace plexidune::automation;

const char kUsage[] =
    "usage: plexidune-office /RegServer [/AllUsers] | /UnregServer [/AllUsers] | /Automation\n"
    "\n"
    "Plexidune's own Word and PowerPoint as an automation server.\n"
    "  /RegServer    register them for the current user as \"Plexidune.Word\" and\n"
    "                \"Plexidune.PowerPoint\"\n"
    "  /UnregServer  remove that registration\n"
    "  /AllUsers     register or remove them for every user instead (an administrator's\n"
    "                task; under Wine, whose COM does not read a user's own classes, the\n"
    "                only registration COM sees)\n"
    "  /Automation   serve them (COM starts the server so); it ends when its last object\n"
    "                is released\n";

// The classes, with the name each is made by inside the server.
struct OfferedClass {
  com::ServerClass registration;
  const char16_t* ownProgId;
};

const OfferedClass kClasses[] = {
    {{{0x7b760bcd, 0xaaf0, 0x44f8, {0x89, 0xf3, 0xe4, 0xba, 0x54, 0x5f, 0x71, 0xf4}},
      u"Plexidune.Word",
      u"Plexidune Word"},
     u"Word.Application"},
    {{{0xb6613e72, 0xcf4d, 0x4cfe, {0x9d, 0x28, 0x80, 0x6a, 0xf6, 0xb0, 0x2f, 0x90}},
      u"Plexidune.PowerPoint",
      u"Plexidune PowerPoint"},
     u"Powerpoint.Application"},
};

bool isSwitch(const std::string& arg, const char* name) {
  if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) return false;
  return equalsIgnoringCase(utf16(arg.substr(1)), utf16(name));
}

std::u16string programPath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD size = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (size < buffer.size()) return std::u16string(buffer.begin(), buffer.begin() + size);
    buffer.resize(buffer.size() * 2);
  }
}

int registerAll(com::Scope scope) {
  const std::u16string path = programPath();
  for (const auto& c : kClasses) {
    std::u16string error;
    if (!com::registerServer(c.registration, path, scope, error)) {
      std::fprintf(stderr, "plexidune-office: cannot register %s: %s\n",
                   utf8(c.registration.progId).c_str(), utf8(error).c_str());
      return 1;
    }
    std::printf("Registered %s\n", utf8(c.registration.progId).c_str());
  }
  return 0;
}

int unregisterAll(com::Scope scope) {
  int status = 0;
  for (const auto& c : kClasses) {
    if (com::unregisterServer(c.registration, scope)) {
      std::printf("Unregistered %s\n", utf8(c.registration.progId).c_str());
    } else {
      std::fprintf(stderr, "plexidune-office: cannot remove the registration of %s\n",
                   utf8(c.registration.progId).c_str());
      status = 1;
    }
  }
  return status;
}

bool servedAny = false;

void acquire() {
  servedAny = true;
  CoAddRefServerProcess();
}

void release() {
  // The last object gone: COM has stopped handing out the classes, and the server ends.
  if (CoReleaseServerProcess() == 0) PostQuitMessage(0);
}

int serve() {
  if (!com::initialize()) {
    std::fprintf(stderr, "plexidune-office: COM cannot be started\n");
    return 1;
  }
  word::registerWord();
  powerpoint::registerPowerPoint();
  // A table PowerPoint copies goes onto the Windows clipboard, where Word (in this server or
  // another program) pastes it from.
  clipboard::InstallDesktopBackend();
  com::setServerLock({acquire, release});

  std::vector<DWORD> cookies;
  for (const auto& c : kClasses) {
    auto factory = com::classFactory(factoryFor(c.ownProgId));
    DWORD cookie = 0;
    // Each class serves one client: the applications keep their state (the active window,
    // the selection, the documents) for the whole process, so a second client of the same
    // application would type into the first one's document. COM starts a fresh server for
    // the next one.
    HRESULT hr = CoRegisterClassObject(c.registration.clsid, factory.get(), CLSCTX_LOCAL_SERVER,
                                       REGCLS_SINGLEUSE | REGCLS_SUSPENDED, &cookie);
    if (FAILED(hr)) {
      std::fprintf(stderr, "plexidune-office: cannot offer %s (error 0x%08lx)\n",
                   utf8(c.registration.progId).c_str(), static_cast<unsigned long>(hr));
      for (DWORD registered : cookies) CoRevokeClassObject(registered);
      return 1;
    }
    cookies.push_back(cookie);
  }
  CoResumeClassObjects();

  // Started by hand, or by a client that gave up before asking: nobody will come.
  const UINT_PTR idle = SetTimer(nullptr, 0, 60000, nullptr);
  bool revoked = false;
  for (;;) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (message.message == WM_TIMER && message.hwnd == nullptr && message.wParam == idle) {
        KillTimer(nullptr, idle);
        if (!servedAny) PostQuitMessage(0);
        continue;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (!revoked) {
      for (DWORD cookie : cookies) CoRevokeClassObject(cookie);
      revoked = true;
    }
    // A client may have been handed an object while the server was closing (revoking waits,
    // and takes calls while it waits): those are served to their end before the server ends.
    if (com::liveInterfaces() == 0) break;
  }
  return 0;
}

}  // namespace

int plexidune_utf8_main(int argc, char** argv) {
  com::Scope scope = com::Scope::CurrentUser;
  for (int i = 1; i < argc; ++i)
    if (isSwitch(argv[i], "AllUsers")) scope = com::Scope::AllUsers;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (isSwitch(arg, "RegServer")) return registerAll(scope);
    if (isSwitch(arg, "UnregServer")) return unregisterAll(scope);
  }
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (isSwitch(arg, "Automation") || isSwitch(arg, "Embedding")) return serve();
  }
  std::fputs(kUsage, stderr);
  return 2;
}

// Creating registered classes through COM, and the factories that prefer them.
#include "platform/automation/com/create_installed.h"

#include <objbase.h>

#include <string>

#include "platform/automation/automation_error.h"
#include "platform/automation/com/com_ptr.h"
#include "platform/automation/com/com_runtime.h"
#include "platform/automation/com/dispatch_object.h"

namespace plexidune::automation::com {

namespace {

bool classOf(std::u16string_view progId, CLSID& clsid) {
  if (!initialize()) return false;
  const std::u16string name(progId);
  return SUCCEEDED(CLSIDFromProgID(reinterpret_cast<LPCOLESTR>(name.c_str()), &clsid));
}

}  // namespace

bool isRegistered(std::u16string_view progId) {
  CLSID clsid;
  return classOf(progId, clsid);
}

ObjectRef createInstalled(std::u16string_view progId) {
  CLSID clsid;
  if (!classOf(progId, clsid)) throw AutomationError(ErrorNumber::CannotCreateObject);
  ComPtr<IDispatch> dispatch;
  HRESULT hr = E_FAIL;
  // A server that is ending as it is asked (its last client gone a moment before) refuses
  // the new object, and the next request starts a fresh one: a failure that is no class's
  // missing is tried again, a few times.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (attempt > 0) Sleep(250);
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                          reinterpret_cast<void**>(dispatch.put()));
    if (SUCCEEDED(hr) && dispatch) return wrapDispatch(dispatch.get());
    if (hr == REGDB_E_CLASSNOTREG || hr == CO_E_APPNOTFOUND) break;
  }
  // The standard text, and why in the system's words.
  std::u16string why = AutomationError(ErrorNumber::CannotCreateObject).description();
  const std::u16string reason = systemMessage(hr);
  wchar_t code[16];
  swprintf(code, 16, L"0x%08lX", static_cast<unsigned long>(hr));
  why += u": " + (reason.empty() ? std::u16string() : reason + u", ") + u"error " +
         std::u16string(code, code + wcslen(code));
  throw AutomationError(ErrorNumber::CannotCreateObject, why);
}

void chooseSource(std::u16string_view progId, Source source) {
  ObjectFactory own = factoryFor(progId);
  const std::u16string name(progId);
  switch (source) {
    case Source::Own:
      if (!own) unregisterClass(name);
      return;
    case Source::Installed:
      registerClass(name, [name] { return createInstalled(name); });
      return;
    case Source::Preferred:
      registerClass(name, [name, own] {
        if (!own || isRegistered(name)) return createInstalled(name);
        return own();
      });
      return;
  }
}

}  // namespace plexidune::automation::com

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
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                IID_IDispatch, reinterpret_cast<void**>(dispatch.put()));
  if (FAILED(hr) || !dispatch) throw AutomationError(ErrorNumber::CannotCreateObject);
  return wrapDispatch(dispatch.get());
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

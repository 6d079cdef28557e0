// A local server's side of CreateObject: a class factory that makes the program's own
// objects for COM clients, and the registration of a server under programmatic identifiers
// of the current user.
#pragma once

#include <objbase.h>

#include <string>

#include "platform/automation/com/com_ptr.h"
#include "platform/automation/create_object.h"

namespace plexidune::automation::com {

// A class factory whose objects come from `factory`, offered through IDispatch. A factory
// that fails makes CreateInstance fail with CO_E_SERVER_EXEC_FAILURE.
ComPtr<IClassFactory> classFactory(ObjectFactory factory);

// One class a local server offers.
struct ServerClass {
  CLSID clsid;
  std::u16string progId;       // "Plexidune.Word"
  std::u16string description;  // "Plexidune Word"
};

// For whom a server is registered: the current user (HKEY_CURRENT_USER\Software\Classes),
// or every user (HKEY_LOCAL_MACHINE\Software\Classes, for an administrator; also where
// COM looks on a system that does not read the user's classes, as Wine's).
enum class Scope { CurrentUser, AllUsers };

// Registers `server` (the full path of the program, started with /Automation) as the local
// server of `entry`. False with `error` set when the registry refuses.
bool registerServer(const ServerClass& entry, const std::u16string& server, Scope scope,
                    std::u16string& error);
// Removes what registerServer wrote; true when nothing of it is left.
bool unregisterServer(const ServerClass& entry, Scope scope);

}  // namespace plexidune::automation::com

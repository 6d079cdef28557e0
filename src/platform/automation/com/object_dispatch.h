// The program's own objects offered through COM: a dispatch interface over an automation
// object (members by name, the same errors a late-bound client would see in-process) and
// an IEnumVARIANT over an enumerator. An out-of-process server hands these out; so does a
// call that passes one of the program's objects to a COM server.
#pragma once

#include <oaidl.h>

#include <memory>

#include "platform/automation/com/com_ptr.h"
#include "platform/automation/enumerator.h"
#include "platform/automation/object.h"

namespace plexidune::automation::com {

// A dispatch interface for `object`: the COM object's own when the reference wraps one,
// else a new one over the program's object.
ComPtr<IDispatch> dispatchInterface(const ObjectRef& object);
// An IEnumVARIANT for `items`, likewise.
ComPtr<IEnumVARIANT> enumeratorInterface(const std::shared_ptr<Enumerator>& items);

// What a server counts its live objects with: each interface handed out holds the lock
// from its creation to its last release, so that the server can end when the last goes.
struct ServerLock {
  void (*acquire)() = nullptr;
  void (*release)() = nullptr;
};
void setServerLock(ServerLock lock);

// How many of the interfaces above are alive now.
int liveInterfaces();

}  // namespace plexidune::automation::com

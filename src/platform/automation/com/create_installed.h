// Objects of the classes COM has registered on this computer: CLSIDFromProgID, then
// CoCreateInstance of the server wherever it runs (in this process or its own).
#pragma once

#include <string_view>

#include "platform/automation/create_object.h"

namespace plexidune::automation::com {

// True when COM knows a class by the programmatic identifier `progId`.
bool isRegistered(std::u16string_view progId);

// A new object of the registered class `progId`, reached through its dispatch interface.
// Fails with 429 when there is no such class or its server cannot make the object.
ObjectRef createInstalled(std::u16string_view progId);

// Which applications CreateObject hands out for a name.
enum class Source {
  Installed,  // only the registered class: without one, CreateObject fails with 429
  Own,        // only the program's own factory, as registered before
  Preferred,  // the registered class where there is one, else the program's own
};

// Makes CreateObject(progId) follow `source`, over the factory registered for `progId`
// so far (the program's own class, which may be none).
void chooseSource(std::u16string_view progId, Source source);

}  // namespace plexidune::automation::com

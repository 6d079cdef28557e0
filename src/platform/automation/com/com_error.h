// COM's failures as a late-bound Basic client reports them, and back: the number and the
// text an AutomationError carries, from an HRESULT and its EXCEPINFO, and the EXCEPINFO a
// server fills for an AutomationError of its own.
#pragma once

#include <oaidl.h>

#include <cstdint>
#include <string>

#include "platform/automation/automation_error.h"

namespace plexidune::automation::com {

// The error number for a failing HRESULT: the run-time's own number for the dispatch
// failures a client makes itself (438, 450, 449, 13, ...), the low word of a
// FACILITY_CONTROL code, and any other code as the negative number it is.
std::int32_t errorNumberFor(HRESULT hr);

// The failure of a call that returned `hr`, with the server's EXCEPINFO when the call
// raised an exception (DISP_E_EXCEPTION). The text is the server's own when it gave one,
// else the run-time's standard text for the number, else the system's text for the code.
AutomationError errorFromInvoke(HRESULT hr, EXCEPINFO* exception);

// The failure of a call on an interface other than IDispatch: the number as above, the
// text from the object's error information when it offers some.
AutomationError errorFromCall(HRESULT hr, IUnknown* object, REFIID iid);

// The code that carries `number` back to a client: FACILITY_CONTROL for the numbers a
// Basic client uses (1 to 65535), the number itself when it is an HRESULT already.
HRESULT codeForNumber(std::int32_t number);

// The run-time's standard text for an error number; empty for a number it has no text for.
std::u16string runTimeText(std::int32_t number);

}  // namespace plexidune::automation::com

#pragma once

#include "host/Fault.h"

#include <windows.h>

#include <oaidl.h>

#include <string>

namespace automation {

// The error a host raises for a call that it refuses, naming what it refuses (a contact it does
// not have), without changing anything for it: the first error number that Basic leaves to an
// object's own errors (vbObjectError + 513). Any other error leaves open what the host did.
constexpr HRESULT HostRefusedError = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0201);

// The fault that a failed automation call stands for. A member the object does not have is fault
// 438; anything else is fault 440 with the host's own description when it gave one, else the
// system's text for the error, else the error's number; of kind Refused when the host raised
// HostRefusedError. `exception` (the call's EXCEPINFO, may be
// null) is completed if the host deferred it, and its texts are freed.
host::Fault automationFault(HRESULT result, EXCEPINFO* exception = nullptr);

// The system's text for `result`, without the line break at its end; "" when it has none.
std::string systemMessage(HRESULT result);

} // namespace automation

#pragma once

#include "host/Fault.h"

#include <windows.h>

#include <oaidl.h>

#include <string>

namespace automation {

// The fault that a failed automation call stands for. A member the object does not have is fault
// 438; anything else is fault 440 with the host's own description when it gave one, else the
// system's text for the error, else the error's number. `exception` (the call's EXCEPINFO, may be
// null) is completed if the host deferred it, and its texts are freed.
host::Fault automationFault(HRESULT result, EXCEPINFO* exception = nullptr);

// The system's text for `result`, without the line break at its end; "" when it has none.
std::string systemMessage(HRESULT result);

} // namespace automation

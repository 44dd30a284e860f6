#pragma once

#include "host/Fault.h"

#include <QString>

namespace app {

// A fault as the user's run-time words it: "Run-time error 'N':", a blank line and the
// description; then the fault's hint, if it has one, on a line of its own.
QString faultText(const host::Fault& fault);

// The exception being handled, whatever it is thrown as, as the fault the program reports: a fault
// as it is, running out of memory as fault 7, anything else as fault 51 naming it. Call it only
// inside a catch block.
host::Fault currentFault();

// The fault's text on standard error, a line of its own, at once: for a start from a terminal, a
// script or a log.
void writeFaultText(const host::Fault& fault);

} // namespace app

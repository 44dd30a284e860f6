#pragma once

#include "lookup/Form1.h"

#include <memory>

namespace startup {

class SingleInstance;

// The start of the program: shows the splash, refuses a second instance, attaches to the host,
// refuses a host without an open database, and loads the main dialog. `instance` is the
// previous-instance test; it holds its lock for as long as the caller keeps it.
//
// Gives the main dialog, owned by the caller, when the program goes on in the event loop; nothing
// when the start has ended (refused, or a fault reported), with the exit status in ProgramEnd.
std::unique_ptr<lookup::Form1> Main(SingleInstance& instance);

} // namespace startup

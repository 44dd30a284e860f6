#pragma once

#include "app/LookupRun.h"
#include "lookup/Form1.h"

#include <memory>

namespace startup {

class SingleInstance;

// What the start leaves to the program.
struct StartedProgram {
    // The dialogs' one lookup run: it holds the host objects from the attach on, until the main
    // dialog releases them, and what is still held then (a refused start's views, the list and
    // sales tables) until the caller lets it go at the program's end. Never empty.
    std::unique_ptr<app::LookupRun> run;
    // The main dialog over `run`, when the program goes on in the event loop; empty when the
    // start has ended (refused, or a fault reported), with the exit status in ProgramEnd.
    std::unique_ptr<lookup::Form1> form;
};

// The start of the program: shows the splash, refuses a second instance, attaches to the host,
// refuses a host without an open database, and loads the main dialog. `instance` is the
// previous-instance test; it holds its lock for as long as the caller keeps it.
StartedProgram Main(SingleInstance& instance);

} // namespace startup

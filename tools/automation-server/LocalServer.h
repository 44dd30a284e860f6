#pragma once

namespace automationserver {

// Runs the server as COM started it: registers the class objects, serves calls on one
// single-threaded apartment until the last object goes (or a test ends the process), and gives
// the process's exit status.
int runLocalServer();

} // namespace automationserver

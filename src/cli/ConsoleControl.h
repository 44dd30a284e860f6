#pragma once

// Windows only. Ctrl+C and Ctrl+Break in the console, and the console window being closed (or
// the user logging off), reach a console program as console control events, not as signals: a
// handler notes them as the interrupt and termination signals are noted elsewhere, so that a run
// stops at its next record and puts away what it made, as it does on SIGINT and SIGTERM.
namespace cli::ConsoleControl {

// While installed, a control event is noted instead of ending the process at once.
void install();
void uninstall();

// The signal that a noted event stands for (SIGINT for Ctrl+C and Ctrl+Break, SIGTERM for the
// console closing, logoff and shutdown), 0 while none came.
int received();

// Ends the process as one ended by Ctrl+C ends on Windows (STATUS_CONTROL_C_EXIT), once the
// command has put its things away. The C runtime would end it with status 3, which the command
// uses for "no contacts found".
[[noreturn]] void endInterrupted();

} // namespace cli::ConsoleControl

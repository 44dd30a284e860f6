#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

// The command's two output streams: standard output carries the result and nothing else, for
// scripts to read; standard error carries what a person is to read.
namespace cli {

// Reads up to `size` bytes of standard input, as bytes (a conditions text reads the same from a
// pipe as from a file): how many, 0 at its end, -1 with errno set when it cannot be read. The
// wait for input watches the requests to stop (InterruptWatch): when one comes, the wait ends
// with conditions::RunStopped, however long the writer of the input stays silent.
long long readStandardInput(char* buffer, std::size_t size);

// One message, a line of its own, its control characters escaped (host::printable).
void writeError(const QString& message);
// Exactly `text`, at once (the progress line).
void writeToStandardError(std::string_view text);
// Exactly `text`. Output that cannot be written is fault 75: a script must not take a cut-off
// list of contacts for the whole.
void writeToStandardOutput(std::string_view text);

} // namespace cli

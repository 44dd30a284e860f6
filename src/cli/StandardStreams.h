#pragma once

#include <QString>

#include <cstdio>
#include <string_view>

// The command's two output streams: standard output carries the result and nothing else, for
// scripts to read; standard error carries what a person is to read.
namespace cli {

// Standard input, read as bytes: a conditions text reads the same from a pipe as from a file.
std::FILE* standardInput();

// One message, a line of its own.
void writeError(const QString& message);
// Exactly `text`, at once (the progress line).
void writeToStandardError(std::string_view text);
// Exactly `text`. Output that cannot be written is fault 75: a script must not take a cut-off
// list of contacts for the whole.
void writeToStandardOutput(std::string_view text);

} // namespace cli

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The bytes a fuzzer hands over, as the text a reader takes.
std::string_view textOf(const std::uint8_t* data, std::size_t size);

// `text` cut at every NUL byte: the arguments of a command line, the pieces of a record test.
std::vector<std::string> piecesOf(std::string_view text);

// Stops the run as a finding (the fuzzer keeps the input) when `holds` is false: `what` says
// which property of the reader failed, `detail` shows the text it failed on.
void require(bool holds, std::string_view what, std::string_view detail = {});

// A message for the user (a problem of a file, a refused argument) quotes what it names with its
// control characters escaped: a raw one would break the line or command the terminal.
void requirePrintable(std::string_view message);

} // namespace fuzz

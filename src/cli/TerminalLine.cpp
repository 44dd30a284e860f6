#include "cli/TerminalLine.h"

#include <utility>

namespace cli {

namespace {

// Back to the start of the line, and everything of the line after the cursor erased.
constexpr std::string_view StartOfLine = "\r";
constexpr std::string_view EraseToEnd = "\x1b[K";

} // namespace

EscapeCodeLine::EscapeCodeLine(Writer write) : m_write(std::move(write)) {}

void EscapeCodeLine::show(std::string_view text)
{
    std::string line(StartOfLine);
    line += text;
    line += EraseToEnd;
    m_write(line);
}

void EscapeCodeLine::clear()
{
    m_write(std::string(StartOfLine) + std::string(EraseToEnd));
}

} // namespace cli

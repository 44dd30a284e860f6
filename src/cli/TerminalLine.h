#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace cli {

// One line of a terminal that a person watches, rewritten in place: the progress of a run.
// Whatever it showed is gone once it is cleared, so that what follows starts on a clean line.
class TerminalLine {
public:
    virtual ~TerminalLine() = default;

    // Shows `text` (UTF-8, no line ends) on the line, instead of what it showed before.
    virtual void show(std::string_view text) = 0;
    // Erases the line; the cursor is left at its start.
    virtual void clear() = 0;
};

// A line drawn with the terminal's control sequences: back to the start of the line, the text,
// and the rest of the line erased. Every terminal of a Unix system takes them, and a Windows
// console that interprets them.
class EscapeCodeLine : public TerminalLine {
public:
    using Writer = std::function<void(std::string_view)>;

    explicit EscapeCodeLine(Writer write);

    void show(std::string_view text) override;
    void clear() override;

private:
    Writer m_write;
};

} // namespace cli

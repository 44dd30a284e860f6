#include "cli/ConsoleLine.h"

#include <windows.h>
#include <io.h>

#include <algorithm>
#include <string>

namespace cli {

namespace {

std::wstring wideFromUtf8(std::string_view text)
{
    if (text.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(std::max(length, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

class WindowsConsoleLine final : public TerminalLine {
public:
    WindowsConsoleLine(std::FILE* stream, HANDLE console, DWORD mode, ConsoleDrawing drawing)
        : m_stream(stream), m_console(console), m_originalMode(mode), m_drawing(drawing)
    {
    }

    ~WindowsConsoleLine() override
    {
        if (m_modeChanged)
            SetConsoleMode(m_console, m_originalMode);
    }

    WindowsConsoleLine(const WindowsConsoleLine&) = delete;
    WindowsConsoleLine& operator=(const WindowsConsoleLine&) = delete;

    void show(std::string_view text) override { draw(wideFromUtf8(text)); }
    void clear() override { draw({}); }

private:
    void draw(std::wstring line)
    {
        // What the stream holds goes first, above the line.
        std::fflush(m_stream);
        if (!m_decided)
            decide();
        fitToWidth(line);
        if (m_escapeCodes)
            write(L"\r" + line + L"\x1b[K");
        else
            drawWithCursorCalls(line);
    }

    // Control sequences or cursor calls, decided where the line first shows. A console that
    // refuses virtual-terminal processing is an older one; one that takes it is asked to erase
    // the line (as the line's drawing would anyway) and the cursor tells whether it obeyed or
    // printed the sequence.
    void decide()
    {
        m_decided = true;
        if (m_drawing == ConsoleDrawing::CursorCalls)
            return;
        if (!SetConsoleMode(m_console, m_originalMode | ENABLE_VIRTUAL_TERMINAL_PROCESSING))
            return;
        m_modeChanged = true;
        CONSOLE_SCREEN_BUFFER_INFO before;
        if (!GetConsoleScreenBufferInfo(m_console, &before)) {
            // No cursor calls to check with, nor to draw with.
            m_escapeCodes = true;
            return;
        }
        write(L"\r\x1b[K");
        CONSOLE_SCREEN_BUFFER_INFO after;
        m_escapeCodes = GetConsoleScreenBufferInfo(m_console, &after) &&
                        after.dwCursorPosition.X == 0 &&
                        after.dwCursorPosition.Y == before.dwCursorPosition.Y;
        if (m_escapeCodes)
            return;
        // Printed: the cursor calls draw the line over it, from the line's start.
        SetConsoleMode(m_console, m_originalMode);
        m_modeChanged = false;
        SetConsoleCursorPosition(m_console, COORD{0, before.dwCursorPosition.Y});
    }

    // A line longer than the console is wide would wrap, and its first part would stay on the
    // screen: it ends one column short of the edge.
    void fitToWidth(std::wstring& line) const
    {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (!GetConsoleScreenBufferInfo(m_console, &info) || info.dwSize.X < 2)
            return;
        const std::size_t fits = std::size_t(info.dwSize.X - 1);
        if (line.size() <= fits)
            return;
        line.resize(fits);
        // Never half of a character beyond the Basic Multilingual Plane.
        if (IS_HIGH_SURROGATE(line.back()))
            line.pop_back();
    }

    // The cursor to the start of its line, the text, and the rest of the line blank in the
    // console's colours.
    void drawWithCursorCalls(const std::wstring& line)
    {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (!GetConsoleScreenBufferInfo(m_console, &info))
            return;
        SetConsoleCursorPosition(m_console, COORD{0, info.dwCursorPosition.Y});
        write(line);
        CONSOLE_SCREEN_BUFFER_INFO written;
        if (!GetConsoleScreenBufferInfo(m_console, &written))
            return;
        const COORD end = written.dwCursorPosition;
        const DWORD rest = DWORD(std::max(written.dwSize.X - end.X, 0));
        DWORD filled = 0;
        FillConsoleOutputCharacterW(m_console, L' ', rest, end, &filled);
        FillConsoleOutputAttribute(m_console, info.wAttributes, rest, end, &filled);
    }

    void write(const std::wstring& text)
    {
        const wchar_t* next = text.data();
        DWORD left = DWORD(text.size());
        while (left > 0) {
            DWORD written = 0;
            if (!WriteConsoleW(m_console, next, left, &written, nullptr) || written == 0)
                return;
            next += written;
            left -= written;
        }
    }

    std::FILE* m_stream;
    HANDLE m_console;
    DWORD m_originalMode;
    ConsoleDrawing m_drawing;
    bool m_decided = false;
    bool m_escapeCodes = false;
    bool m_modeChanged = false;
};

} // namespace

std::unique_ptr<TerminalLine> consoleLine(std::FILE* stream, ConsoleDrawing drawing)
{
    const auto console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode))
        return nullptr;
    return std::make_unique<WindowsConsoleLine>(stream, console, mode, drawing);
}

} // namespace cli

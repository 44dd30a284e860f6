#include "app/ConsoleText.h"

#ifdef _WIN32
#include <windows.h>
#include <io.h>

#include <string>
#else
#include <cerrno>

#include <unistd.h>
#endif

namespace app {

namespace {

#ifdef _WIN32
// The console behind `stream`, or null when the stream goes to a file or a pipe (GetConsoleMode
// fails for those).
HANDLE consoleOf(std::FILE* stream)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return nullptr;
    return handle;
}

bool writeToConsole(HANDLE console, std::string_view text)
{
    if (text.empty())
        return true;
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    if (length <= 0)
        return false;
    std::wstring wide(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    const wchar_t* next = wide.data();
    DWORD left = DWORD(wide.size());
    while (left > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(console, next, left, &written, nullptr) || written == 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}
#else
// A write that a signal interrupts goes on where it stopped: the signals that the command line
// notes return from waiting calls instead of resuming them, and a stream of the C library would
// take such a write for a failed one.
bool writeWhole(std::FILE* stream, std::string_view text)
{
    // What the stream holds still goes first.
    if (std::fflush(stream) != 0)
        return false;
    const int descriptor = fileno(stream);
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(std::size_t(written));
    }
    return true;
}
#endif

} // namespace

bool writeText(std::FILE* stream, std::string_view text)
{
#ifdef _WIN32
    if (HANDLE console = consoleOf(stream)) {
        // What the stream holds still goes first.
        std::fflush(stream);
        return writeToConsole(console, text);
    }
    const std::size_t written = std::fwrite(text.data(), 1, text.size(), stream);
    return std::fflush(stream) == 0 && written == text.size();
#else
    return writeWhole(stream, text);
#endif
}

} // namespace app

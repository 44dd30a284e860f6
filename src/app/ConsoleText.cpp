#include "app/ConsoleText.h"

#ifdef _WIN32
#include <windows.h>
#include <io.h>

#include <string>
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
#endif
    const std::size_t written = std::fwrite(text.data(), 1, text.size(), stream);
    return std::fflush(stream) == 0 && written == text.size();
}

} // namespace app

/*
 * Converts text between UTF-8 and UTF-16 strictly, so malformed input is reported rather than
 * replaced. Both directions call the Win32 conversion twice, first to measure and then to fill a
 * string of exactly that length. Bad input differs by direction: toUtf16 throws, toUtf8 returns
 * nothing.
 */
#include "host/automation/Utf16Text.h"

#include "host/Fault.h"

#include <windows.h>

#include <limits>

namespace automation {

namespace {

// The Win32 conversions count in int.
int lengthOf(std::size_t size)
{
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw host::Fault(host::Fault::InvalidArgument,
                          "Invalid procedure call or argument: a text too long");
    return static_cast<int>(size);
}

} // namespace

std::wstring toUtf16(std::string_view utf8)
{
    // Win32 treats an input length of 0 as an error, which would make an empty text look like
    // invalid UTF-8.
    if (utf8.empty())
        return {};
    const int inputLength = lengthOf(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), inputLength,
                                           nullptr, 0);
    if (length == 0) {
        throw host::Fault(host::Fault::InvalidArgument,
                          "Invalid procedure call or argument: a text that is not valid UTF-8");
    }
    // The input length is explicit, so no NUL is counted: the two bytes of "é" give a length of 1.
    std::wstring utf16(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), inputLength, utf16.data(),
                        length);
    return utf16;
}

std::optional<std::string> toUtf8(std::wstring_view utf16)
{
    if (utf16.empty())
        return std::string();
    const int inputLength = lengthOf(utf16.size());
    // WC_ERR_INVALID_CHARS refuses lone surrogates rather than writing U+FFFD for them.
    const int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), inputLength,
                                           nullptr, 0, nullptr, nullptr);
    if (length == 0)
        return std::nullopt;
    // One UTF-16 unit can need three bytes: "€" gives a length of 3.
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), inputLength, utf8.data(),
                        length, nullptr, nullptr);
    return utf8;
}

} // namespace automation

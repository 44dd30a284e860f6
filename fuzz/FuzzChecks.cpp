/*
 * Hands fuzz input over as text or NUL-separated pieces, and turns a broken property into an
 * abort, which the fuzzer records as a crash.
 */
#include "FuzzChecks.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

std::string_view textOf(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

std::vector<std::string> piecesOf(std::string_view text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\0', start);
        // Without a further NUL, end is npos and substr clamps to the rest. "a", NUL, NUL, "b"
        // gives "a", "", "b"; empty text gives one empty piece, so callers may take back().
        pieces.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return pieces;
        start = end + 1;
    }
}

void require(bool holds, std::string_view what, std::string_view detail)
{
    if (holds)
        return;
    // The precisions bound views that need not end in NUL; a NUL inside still cuts the output
    // short.
    std::fprintf(stderr, "Property failed: %.*s\n%.*s\n", int(what.size()), what.data(),
                 int(detail.size()), detail.data());
    std::abort();
}

void requirePrintable(std::string_view message)
{
    for (std::size_t i = 0; i < message.size(); ++i) {
        const auto byte = static_cast<unsigned char>(message[i]);
        // C0 controls and DEL, and the C1 controls as UTF-8 writes them (U+0080 to U+009F).
        const bool c1 = byte == 0xC2 && i + 1 < message.size()
                        && static_cast<unsigned char>(message[i + 1]) >= 0x80
                        && static_cast<unsigned char>(message[i + 1]) <= 0x9F;
        // Tab and newline fail too.
        require(byte >= 0x20 && byte != 0x7F && !c1, "a message holds a raw control character",
                message);
    }
}

} // namespace fuzz

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// How much of a value from outside (a record's text, a data file's value, a user's argument) a
// fault or a problem report quotes. A value can be megabytes long; quoted whole it makes the
// message unreadable, its box enormous and slow to lay out, and the error output as large as the
// value.
constexpr std::size_t QuotedLength = 80;

// `text` itself when it has at most `limit` characters (UTF-8 code points); else its first `limit`
// characters, "..." and its full length: `AAAA... (1048576 characters)`. Never cuts a character in
// two.
std::string shortened(std::string_view text, std::size_t limit = QuotedLength);

// `text` in double quotes, shortened, its control characters escaped: `"Ann Lee"`,
// `"AAAA..." (1048576 characters)`, `"a\nb"`.

std::string quoted(std::string_view text, std::size_t limit = QuotedLength);

// `text` as one piece of a line on a terminal: a control character from outside (a line break in
// a name, an escape sequence in a file name) would break the line or command the terminal, so it
// shows escaped: "\n", "\r", "\t", "\x1B", "\u009B" (the controls of the UTF-8 range).
std::string printable(std::string_view text);

} // namespace host

#pragma once

#include <nlohmann/json.hpp>

#include <string>

// What a reader of JSON input quotes of the input in its problems, cut short as every quote of
// outside data is (host::shortened): a value or a token can be the whole megabyte of a file. Its
// control characters show escaped (host::printable), so that a problem stays one line that
// commands no terminal.
namespace jsoninput {

// The JSON text of `value`: `"Widgit"`, `[1, 2]`, `"AAAA...` + `... (1048578 characters)`.
std::string quotedValue(const nlohmann::json& value);

// The JSON library's description of a syntax error with the token it stopped at ("last read:
// '...'"), which can be a whole string of the input, cut short.
std::string withShortToken(const std::string& description);

} // namespace jsoninput

#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace jsoninput {

// How a reader writes the place of a value, built up from the top level (an empty place) one
// array element or object member at a time. A place that stays empty is the "top level".
struct PlaceSpelling {
    std::function<std::string(const std::string& place, std::size_t index)> element;
    std::function<std::string(const std::string& place, std::string_view key)> member;
};

// Parses a JSON text and follows the parser to know each value's place, so that a reader can
// refuse what the parsed tree no longer shows: a field given twice (the tree keeps the last value
// only), nesting deeper than its format needs (quoting such a value, and even walking it, would go
// as deep as the nesting) and a number too large for a double. One pass, in time linear in the
// text's length whatever its shape (the library's own filtering parser is quadratic in the
// length of an array of objects):
//
//     std::vector<std::string> problems;
//     try {
//         document = StructureCheck::parse(text, problems, 8);
//     } catch (const nlohmann::json::parse_error& error) { ... a syntax error ...
//     } catch (const StructureCheck::Stopped& stopped) { ... stopped.problem ... }
//
// A field given twice adds "<place>: the field is given twice" to `problems` and the parse goes
// on. A NUL byte, the first container deeper than `deepestNesting` levels and a number out of
// range stop it with Stopped, whose problem names the place.
class StructureCheck {
public:
    struct Stopped {
        std::string problem;
    };

    // Places spelt with `indexed` and `member` (Places.h) unless `spelling` says otherwise.
    static nlohmann::json parse(std::string_view text, std::vector<std::string>& problems,
                                std::size_t deepestNesting, PlaceSpelling spelling = {});

    // The parser takes a NUL byte for the end of the text, so that everything after it would go
    // unchecked: the first one as a problem with its place.
    static std::optional<std::string> nulProblem(std::string_view text);

    // The parser's events (nlohmann::json_sax): each builds the tree and checks the places.
    bool null();
    bool boolean(bool value);
    bool number_integer(nlohmann::json::number_integer_t value);
    bool number_unsigned(nlohmann::json::number_unsigned_t value);
    bool number_float(nlohmann::json::number_float_t value, const std::string& text);
    bool string(nlohmann::json::string_t& value);
    bool binary(nlohmann::json::binary_t& value);
    bool start_object(std::size_t elements);
    bool key(nlohmann::json::string_t& key);
    bool end_object();
    bool start_array(std::size_t elements);
    bool end_array();
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& error);

private:
    StructureCheck(std::vector<std::string>& problems, std::size_t deepestNesting,
                   PlaceSpelling spelling);

    struct Container {
        nlohmann::json* value = nullptr;
        std::string key; // of an object's current member
        std::unordered_set<std::string> keys;
    };

    // Puts `value` at the current place; gives where it went.
    nlohmann::json& place(nlohmann::json&& value);
    bool open(nlohmann::json&& container);
    bool close();
    std::string placeOfCurrentValue() const;

    std::vector<std::string>& m_problems;
    std::size_t m_deepestNesting;
    PlaceSpelling m_spelling;
    nlohmann::json m_document;
    std::vector<Container> m_open;
};

} // namespace jsoninput

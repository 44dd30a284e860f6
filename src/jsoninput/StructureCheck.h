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

// Follows the parser through a JSON text to know each value's place, so that a reader can refuse
// what the parsed tree no longer shows: a field given twice (the tree keeps the last value only)
// and nesting deeper than its format needs (quoting such a value, and even walking it, would go
// as deep as the nesting). The parser's callback:
//
//     std::vector<std::string> problems;
//     try {
//         document = nlohmann::json::parse(text, StructureCheck(problems, 8));
//     } catch (const StructureCheck::TooDeep& tooDeep) { ... tooDeep.problem ... }
//
// A field given twice adds "<place>: the field is given twice" to `problems` and the parse goes
// on; the first container deeper than `deepestNesting` levels stops it with TooDeep.
class StructureCheck {
public:
    struct TooDeep {
        std::string problem;
    };

    // Places spelt with `indexed` and `member` (Places.h) unless `spelling` says otherwise.
    StructureCheck(std::vector<std::string>& problems, std::size_t deepestNesting,
                   PlaceSpelling spelling = {});

    bool operator()(int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed);

    // The parser takes a NUL byte for the end of the text, so that everything after it would go
    // unchecked: the first one as a problem with its place, before the text is parsed.
    static std::optional<std::string> nulProblem(std::string_view text);

private:
    struct Container {
        bool isObject = false;
        std::size_t index = 0; // of an array's current element
        std::string key;       // of an object's current member
        std::unordered_set<std::string> keys;
    };

    void valueDone();
    std::string placeOfCurrentValue() const;

    std::vector<std::string>& m_problems;
    std::size_t m_deepestNesting;
    PlaceSpelling m_spelling;
    std::vector<Container> m_open;
};

} // namespace jsoninput

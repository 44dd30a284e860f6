/*
 * Runs JSON texts through StructureCheck::parse and compares the problems reported with those
 * expected, then tests the search for NUL characters and the line and column of an offset.
 * problemsOf turns the outcomes of a parse into one list of strings: problems after which the
 * parse went on, the one that stopped it, or a tree unlike the library's. An empty list therefore
 * means that the text was parsed without complaint into the same tree. Each row chooses its
 * nesting limit and one of two spellings of places.
 */
#include "jsoninput/Places.h"
#include "jsoninput/StructureCheck.h"

#include "CaseName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// The check that follows the parser, with the places in the default spelling and in a reader's
// own. Standard C++ only: these run on every platform.

using jsoninput::StructureCheck;
using Problems = std::vector<std::string>;

namespace {

// A reader's own spelling: the top level named, keys in angle brackets.
const jsoninput::PlaceSpelling Bracketed{
    [](const std::string& place, std::size_t index) {
        // An empty place stands for the top level, so index 0 there reads "top level[0]".
        return jsoninput::indexed(place.empty() ? "top level" : place, index);
    },
    [](const std::string& place, std::string_view key) {
        // The key is wrapped before it is joined to its place: "a" in "top level[0]" gives "top
        // level[0].<a>". An empty key stays visible as "<>".
        std::string inBrackets = "<";
        inBrackets.append(key).append(">");
        return jsoninput::member(place, inBrackets);
    }};

struct StructureCase {
    const char* name;
    std::string text;
    // Counts the objects and arrays open at once. {"a": {"b": [1, [2]]}} opens four, so a limit of
    // 3 stops at the innermost array, a.b[1]. With 0 even "{}" is refused.
    std::size_t deepestNesting;
    bool bracketed;
    Problems problems; // the one that stopped the parse last, as "stopped: ..."
};

Problems problemsOf(const StructureCase& c)
{
    // Declared outside the try block, so that the problems found before a stop are kept when
    // Stopped is thrown.
    Problems problems;
    try {
        const nlohmann::json parsed = StructureCheck::parse(
            c.text, problems, c.deepestNesting, c.bracketed ? Bracketed : jsoninput::PlaceSpelling{});
        // The tree is the library's own, the last of repeated fields kept.
        if (parsed != nlohmann::json::parse(c.text))
            problems.push_back("a tree other than the library's");
    } catch (const StructureCheck::Stopped& stopped) {
        // Only Stopped is caught; another exception leaves the function and fails the test.
        problems.push_back("stopped: " + stopped.problem);
    }
    return problems;
}

class ReportsAtThePlace : public ::testing::TestWithParam<StructureCase> {};

TEST_P(ReportsAtThePlace, WhatTheTreeNoLongerShows)
{
    EXPECT_EQ(problemsOf(GetParam()), GetParam().problems);
}

// A field given three times is reported twice, at its second and third appearance, and the reports
// follow the order of the text. 1e999 is beyond the largest double, about 1.8e308. In the row with
// the NUL that number comes later in the text, yet the NUL is what gets reported.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReportsAtThePlace,
    ::testing::Values(
        StructureCase{"wellFormed", R"({"a": [{"b": 1}, {"b": 2}], "b": {"b": 3}})", 3, false, {}},
        StructureCase{"everyKindOfValue",
                      R"({"n": null, "t": true, "i": -3, "u": 18446744073709551615,
                          "f": 2.5e-3, "s": "\u00e9x", "a": [[], {}], "o": {"p": [0]}})",
                      3,
                      false,
                      {}},
        StructureCase{"fieldsGivenTwiceTheParseGoesOn",
                      R"({"a": 1, "c": [5, {"b": 1, "b": [2], "b": 3}], "a": 4})",
                      4,
                      false,
                      {"c[1].b: the field is given twice", "c[1].b: the field is given twice",
                       "a: the field is given twice"}},
        StructureCase{"oneLevelTooDeepInAnObject",
                      R"({"a": {"b": [1, [2]]}})",
                      3,
                      false,
                      {"stopped: a.b[1]: nested deeper than 3 levels"}},
        StructureCase{"oneLevelTooDeepFromAnArray",
                      "[0, [[1]]]",
                      2,
                      false,
                      {"stopped: [1][0]: nested deeper than 2 levels"}},
        StructureCase{"asDeepAsAllowed", "[0, [[1]]]", 3, false, {}},
        StructureCase{"nothingAllowed",
                      "{}",
                      0,
                      false,
                      {"stopped: top level: nested deeper than 0 levels"}},
        StructureCase{"numberOutOfRangeInAnArray",
                      R"({"a": [1, {"b": 2}, 1e999]})",
                      3,
                      false,
                      {"stopped: a[2]: the number 1e999 is out of range"}},
        StructureCase{"negativeNumberOutOfRangeInAnObject",
                      R"({"a": [[]], "b": -2e400})",
                      3,
                      false,
                      {"stopped: b: the number -2e400 is out of range"}},
        StructureCase{"numberOutOfRangeAtTheTopLevel", "1E+999", 3, false,
                      {"stopped: top level: the number 1E+999 is out of range"}},
        StructureCase{"aNulByteStopsBeforeTheParse", std::string("[1,\0 1e999]", 11), 3, false,
                      {"stopped: line 1, column 4: a NUL character, which JSON text cannot hold"}},
        StructureCase{"aReadersOwnSpelling",
                      R"([{"a": 1, "a": 2}, {"": [[]]}])",
                      3,
                      true,
                      {"top level[0].<a>: the field is given twice",
                       "stopped: top level[1].<>[0]: nested deeper than 3 levels"}}),
    caseName<StructureCase>);

struct NulCase {
    const char* name;
    // Texts with a NUL are built with an explicit length, because a std::string made from a bare
    // literal would end at the first one.
    std::string text;
    std::optional<std::string> problem;
};

class FindsTheFirstNul : public ::testing::TestWithParam<NulCase> {};

TEST_P(FindsTheFirstNul, WithItsLineAndColumn)
{
    EXPECT_EQ(StructureCheck::nulProblem(GetParam().text), GetParam().problem);
}

const std::string NulText = ": a NUL character, which JSON text cannot hold";

INSTANTIATE_TEST_SUITE_P(
    Texts, FindsTheFirstNul,
    ::testing::Values(
        NulCase{"none", R"({"a": "\u0000"})", std::nullopt},
        NulCase{"firstCharacter", std::string("\0{}", 3), "line 1, column 1" + NulText},
        NulCase{"theFirstOfTwoOnLine3", std::string("{\n\"a\":\n  1\0\0}", 13),
                "line 3, column 4" + NulText},
        NulCase{"afterALineEnd", std::string("{}\n\0", 4), "line 2, column 1" + NulText}),
    caseName<NulCase>);

TEST(LineAndColumn, PastTheEndIsTheEnd)
{
    // The text has five bytes, so 99 is taken as offset 5, just after the "d" in column 2.
    EXPECT_EQ(jsoninput::lineAndColumn("ab\ncd", 99), "line 2, column 3");
}

TEST(LineAndColumn, CountsCharactersNotBytes)
{
    // "é" and "😀" take two and four bytes; the "x" after them is the line's 4th character.
    const std::string text = "{}\n\"\xC3\xA9\xF0\x9F\x98\x80x";
    // The "x" is at byte offset 10. Counted in bytes it would be in column 8 of its line. It also
    // ends the escape \x80 in the literal, as it is no hexadecimal digit.
    EXPECT_EQ(jsoninput::lineAndColumn(text, text.size() - 1), "line 2, column 4");
}

} // namespace

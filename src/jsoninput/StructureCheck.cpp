/*
 * Builds a JSON tree from the parser's events while keeping a stack of the containers still open,
 * from which the place of the current value can be spelt at any moment. Values go into the tree
 * through place(), containers through open() and close(), and key() sets where the next member's
 * value goes. A repeated field is noted and parsing goes on, whereas the other refusals leave by
 * exception, so an event handler that returns at all returns true.
 */
#include "jsoninput/StructureCheck.h"

#include "host/QuotedText.h"
#include "jsoninput/Places.h"

namespace jsoninput {

using nlohmann::json;

namespace {

// The library's number for a number too large for a double ("1e999").
constexpr int NumberOutOfRange = 406;

} // namespace

StructureCheck::StructureCheck(std::vector<std::string>& problems, std::size_t deepestNesting,
                               PlaceSpelling spelling)
    : m_problems(problems), m_deepestNesting(deepestNesting), m_spelling(std::move(spelling))
{
    // The two fall back separately, so a caller may give just one of them.
    if (!m_spelling.element)
        m_spelling.element = indexed;
    if (!m_spelling.member)
        m_spelling.member = member;
}

json StructureCheck::parse(std::string_view text, std::vector<std::string>& problems,
                           std::size_t deepestNesting, PlaceSpelling spelling)
{
    if (auto nul = nulProblem(text))
        throw Stopped{std::move(*nul)};
    StructureCheck check(problems, deepestNesting, std::move(spelling));
    // The result needs no check: no handler returns false, and a syntax error leaves as an
    // exception from parse_error.
    json::sax_parse(text, &check);
    // Moved out only after the parse, because the stack's pointers lead into this tree.
    return std::move(check.m_document);
}

std::optional<std::string> StructureCheck::nulProblem(std::string_view text)
{
    const auto nul = text.find('\0');
    if (nul == std::string_view::npos)
        return std::nullopt;
    return lineAndColumn(text, nul) + ": a NUL character, which JSON text cannot hold";
}

bool StructureCheck::null()
{
    place(json());
    return true;
}

bool StructureCheck::boolean(bool value)
{
    place(json(value));
    return true;
}

bool StructureCheck::number_integer(json::number_integer_t value)
{
    place(json(value));
    return true;
}

bool StructureCheck::number_unsigned(json::number_unsigned_t value)
{
    place(json(value));
    return true;
}

bool StructureCheck::number_float(json::number_float_t value, const std::string& /*text*/)
{
    place(json(value));
    return true;
}

bool StructureCheck::string(json::string_t& value)
{
    place(json(std::move(value)));
    return true;
}

bool StructureCheck::binary(json::binary_t& value)
{
    place(json(std::move(value)));
    return true;
}

bool StructureCheck::start_object(std::size_t /*elements*/)
{
    return open(json::object());
}

bool StructureCheck::key(json::string_t& key)
{
    Container& object = m_open.back();
    // Set before the test for a repeat, because placeOfCurrentValue spells the place with this
    // key. A key given three times is noted twice.
    object.key = key;
    if (!object.keys.insert(key).second)
        m_problems.push_back(placeOfCurrentValue() + ": the field is given twice");
    return true;
}

bool StructureCheck::end_object()
{
    return close();
}

bool StructureCheck::start_array(std::size_t /*elements*/)
{
    return open(json::array());
}

bool StructureCheck::end_array()
{
    return close();
}

bool StructureCheck::parse_error(std::size_t /*position*/, const std::string& lastToken,
                                 const nlohmann::detail::exception& error)
{
    if (error.id == NumberOutOfRange)
        throw Stopped{placeOfCurrentValue() + ": the number " + host::shortened(lastToken)
                      + " is out of range"};
    // Thrown again as its own type, so that callers can catch a syntax error apart from Stopped.
    if (const auto* syntaxError = dynamic_cast<const json::parse_error*>(&error))
        throw *syntaxError;
    throw Stopped{error.what()};
}

json& StructureCheck::place(json&& value)
{
    // With no container open, the value is the top level of the text and becomes the whole
    // document.
    if (m_open.empty()) {
        m_document = std::move(value);
        return m_document;
    }
    Container& container = m_open.back();
    json& parent = *container.value;
    if (parent.is_object()) {
        // A field given twice keeps its last value, as the library's own parser does.
        json& slot = parent[container.key];
        slot = std::move(value);
        return slot;
    }
    parent.push_back(std::move(value));
    return parent.back();
}

bool StructureCheck::open(json&& container)
{
    // The stack holds the containers already open: with a limit of 2, [[1]] passes and the third
    // bracket of [[[1]]] stops the parse. The test has to precede place(), since the place is
    // spelt from the parent's size before the new container is added.
    if (m_open.size() == m_deepestNesting)
        throw Stopped{placeOfCurrentValue() + ": nested deeper than "
                      + std::to_string(m_deepestNesting) + " levels"};
    // Its parent is complete up to it and grows no further while it is open: the address holds.
    json& placed = place(std::move(container));
    m_open.push_back({&placed, {}, {}});
    return true;
}

bool StructureCheck::close()
{
    // Only the bookkeeping goes; the container itself already sits in the tree.
    m_open.pop_back();
    return true;
}

std::string StructureCheck::placeOfCurrentValue() const
{
    std::string place;
    for (std::size_t level = 0; level < m_open.size(); ++level) {
        const json& container = *m_open[level].value;
        if (container.is_object()) {
            place = m_spelling.member(place, m_open[level].key);
            continue;
        }
        // An open array's last element is the open container within it; the innermost one's
        // current value is the one about to be added.
        const bool innermost = level + 1 == m_open.size();
        // When the 7 of {"a": [5, [6, 7]]} is about to be added, the outer array holds two
        // elements and gives 1, and the inner one holds one element and gives 1: "a[1][1]" in the
        // default spelling.
        place = m_spelling.element(place, innermost ? container.size() : container.size() - 1);
    }
    return place.empty() ? "top level" : place;
}

} // namespace jsoninput

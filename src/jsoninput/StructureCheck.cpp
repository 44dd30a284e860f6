#include "jsoninput/StructureCheck.h"

#include "jsoninput/Places.h"

namespace jsoninput {

using nlohmann::json;

StructureCheck::StructureCheck(std::vector<std::string>& problems, std::size_t deepestNesting,
                               PlaceSpelling spelling)
    : m_problems(problems), m_deepestNesting(deepestNesting), m_spelling(std::move(spelling))
{
    if (!m_spelling.element)
        m_spelling.element = indexed;
    if (!m_spelling.member)
        m_spelling.member = member;
}

bool StructureCheck::operator()(int /*depth*/, json::parse_event_t event, json& parsed)
{
    switch (event) {
    case json::parse_event_t::object_start:
    case json::parse_event_t::array_start:
        if (m_open.size() == m_deepestNesting)
            throw TooDeep{placeOfCurrentValue() + ": nested deeper than "
                          + std::to_string(m_deepestNesting) + " levels"};
        m_open.push_back({event == json::parse_event_t::object_start, 0, {}, {}});
        break;
    case json::parse_event_t::key:
        m_open.back().key = parsed.get<std::string>();
        if (!m_open.back().keys.insert(m_open.back().key).second)
            m_problems.push_back(placeOfCurrentValue() + ": the field is given twice");
        break;
    case json::parse_event_t::object_end:
    case json::parse_event_t::array_end:
        m_open.pop_back();
        valueDone();
        break;
    case json::parse_event_t::value:
        valueDone();
        break;
    }
    return true;
}

std::optional<std::string> StructureCheck::nulProblem(std::string_view text)
{
    const auto nul = text.find('\0');
    if (nul == std::string_view::npos)
        return std::nullopt;
    return lineAndColumn(text, nul) + ": a NUL character, which JSON text cannot hold";
}

void StructureCheck::valueDone()
{
    if (!m_open.empty() && !m_open.back().isObject)
        ++m_open.back().index;
}

std::string StructureCheck::placeOfCurrentValue() const
{
    std::string place;
    for (const Container& container : m_open)
        place = container.isObject ? m_spelling.member(place, container.key)
                                   : m_spelling.element(place, container.index);
    return place.empty() ? "top level" : place;
}

} // namespace jsoninput

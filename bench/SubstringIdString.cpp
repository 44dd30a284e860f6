// The IdString of the benchmark's contrast: membership by a plain substring search in the
// concatenated text, as a program without an index would test it. Each test reads the whole
// text, so collecting n IDs costs in the order of n^2. Only bench_conditions_substring links it.

#include "conditions/IdString.h"

#include "host/Fault.h"

namespace conditions {

void IdString::add(std::string_view id)
{
    if (id.empty())
        return;
    if (id.size() != IdLength)
        throw host::Fault(host::Fault::HostCallFailed, "Not a record ID");
    if (contains(id))
        return;
    m_text += id;
    m_indexed = m_text.size() / IdLength;
}

// Repeats never enter the text.
void IdString::indexAdded() const {}

bool IdString::contains(std::string_view id) const
{
    return !id.empty() && m_text.find(id) != std::string::npos;
}

std::size_t IdString::countHeld(std::span<const std::string> ids) const
{
    std::size_t held = 0;
    for (const auto& id : ids)
        held += contains(id) ? 1 : 0;
    return held;
}

std::vector<std::string> IdString::ids() const
{
    return std::vector<std::string>(begin(), end());
}

} // namespace conditions

#include "conditions/IdString.h"

#include "host/Fault.h"

namespace conditions {

bool IdString::add(std::string_view id)
{
    if (id.empty())
        return false;
    if (id.size() != IdLength) {
        throw host::Fault(host::Fault::HostCallFailed,
                          "Not a record ID: \"" + std::string(id) + "\" has " +
                              std::to_string(id.size()) + " characters, not 12");
    }
    auto [where, inserted] = m_members.emplace(id);
    if (!inserted)
        return false;
    m_ids.push_back(*where);
    m_text += id;
    return true;
}

bool IdString::contains(std::string_view id) const
{
    // C++20 heterogeneous lookup would need a transparent hash; IDs are short enough that the
    // temporary string stays within the small-string buffer.
    return m_members.count(std::string(id)) != 0;
}

} // namespace conditions

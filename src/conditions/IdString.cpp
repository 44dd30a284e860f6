#include "conditions/IdString.h"

namespace conditions {

IdString IdString::fromText(std::string_view text)
{
    IdString result;
    for (std::size_t pos = 0; pos < text.size(); pos += IdLength)
        result.add(text.substr(pos, IdLength));
    return result;
}

bool IdString::add(std::string_view id)
{
    if (id.empty())
        return false;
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

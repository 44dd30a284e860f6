#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace conditions {

// A set of 12-character host record IDs, kept in the order in which they were first added, and
// handed to and from the host as their concatenation without separators.
//
// Membership is by whole ID: a search of the concatenated text could find an "ID" that straddles
// two neighbours, and so keep or drop records that it should not. Adding and testing take
// constant time on average, since a run tests membership once per record it reads.
class IdString {
public:
    static constexpr std::size_t IdLength = 12;

    // Appends `id` at the end unless it is empty or already held; true when it was appended.
    // Anything but a 12-character ID would shift every ID after it when the host cuts the text
    // apart again, so it is a fault (440): the host handed over something that is no record ID.
    bool add(std::string_view id);
    bool contains(std::string_view id) const;

    bool empty() const { return m_ids.empty(); }
    std::size_t count() const { return m_ids.size(); }
    const std::vector<std::string>& ids() const { return m_ids; }
    // The concatenation, as the host takes it.
    const std::string& text() const { return m_text; }

    friend bool operator==(const IdString& a, const IdString& b) { return a.m_ids == b.m_ids; }

private:
    std::vector<std::string> m_ids;
    std::unordered_set<std::string> m_members;
    std::string m_text;
};

} // namespace conditions

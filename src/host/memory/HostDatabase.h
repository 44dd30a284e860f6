#pragma once

#include "host/DatabaseContent.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace memoryhost {

// A database of the memory host: its content, which never changes once the host has it, and the
// contacts' places in their table, so that a lookup of any size is checked in one pass.
class HostDatabase {
public:
    HostDatabase(std::string name, host::DatabaseContent content);
    // The index views the content's IDs, so the object stays where it was made.
    HostDatabase(const HostDatabase&) = delete;
    HostDatabase& operator=(const HostDatabase&) = delete;

    const std::string& name() const { return m_name; }
    const host::DatabaseContent& content() const { return m_content; }

    // The items of a drop-down list (1 products, 2 types, 3 competitors); any other scope is
    // fault 440.
    const std::vector<std::string>& list(std::int16_t scope) const;

    // Each ID's place in the contact table, in the order of `ids`. Fault 440 names the first ID,
    // in the order given, that is no contact or repeats an earlier one.
    std::vector<std::size_t> contactPositions(const std::vector<std::string>& ids) const;

    // Every contact ID, in table order.
    std::vector<std::string> allContactIds() const;

private:
    std::string m_name;
    host::DatabaseContent m_content;
    std::unordered_map<std::string_view, std::size_t> m_contactPositions;
};

} // namespace memoryhost

#pragma once

#include <string>
#include <vector>

namespace host {

// A lookup of the host: all contacts of the open database, or a chosen list of contact IDs.
struct Lookup {
    bool all = true;
    std::vector<std::string> contactIds; // when not `all`: the lookup's contacts, in its order

    static Lookup allContacts() { return {}; }
    static Lookup of(std::vector<std::string> ids) { return {false, std::move(ids)}; }

    friend bool operator==(const Lookup&, const Lookup&) = default;
};

} // namespace host

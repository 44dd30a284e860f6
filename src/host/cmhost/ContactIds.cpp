#include "host/cmhost/ContactIds.h"

#include "host/Fault.h"

#include <unordered_set>

namespace cmhost::ContactIds {

bool isWellFormed(std::string_view id)
{
    if (id.size() != IdLength)
        return false;
    for (const char c : id) {
        if (c < 0x20 || c > 0x7e)
            return false;
    }
    return true;
}

std::vector<std::string> split(std::string_view ids)
{
    if (ids.size() % IdLength != 0) {
        throw host::Fault(host::Fault::HostCallFailed,
                          "Invalid contact ID string: its length " + std::to_string(ids.size()) +
                              " is not a multiple of 12");
    }
    std::vector<std::string> pieces;
    pieces.reserve(ids.size() / IdLength);
    for (std::size_t pos = 0; pos < ids.size(); pos += IdLength)
        pieces.emplace_back(ids.substr(pos, IdLength));
    return pieces;
}

void checkKnown(SqliteConnection& database, const std::vector<std::string>& ids)
{
    auto find = database.prepare("SELECT 1 FROM contacts WHERE id = ?");
    std::unordered_set<std::string_view> seen;
    seen.reserve(ids.size());
    for (const auto& id : ids) {
        if (!seen.insert(id).second) {
            throw host::Fault(host::Fault::HostCallFailed,
                              "The contact ID \"" + id + "\" occurs twice in the lookup");
        }
        find.bind(1, std::string_view(id));
        const bool known = find.step();
        find.reset();
        if (!known) {
            throw host::Fault(host::Fault::HostCallFailed,
                              "Unknown contact ID \"" + id + "\": no such contact in " +
                                  database.file().string());
        }
    }
}

std::vector<std::string> all(SqliteConnection& database)
{
    std::vector<std::string> ids;
    auto select = database.prepare("SELECT id FROM contacts ORDER BY pos");
    while (select.step())
        ids.emplace_back(select.text(0));
    return ids;
}

} // namespace cmhost::ContactIds

/*
 * isWellFormed checks one ID's length and characters, while split checks the total length alone,
 * so its pieces may still fail isWellFormed.
 */
#include "host/ContactId.h"

#include "host/Fault.h"

namespace host::ContactId {

bool isWellFormed(std::string_view id)
{
    if (id.size() != Length)
        return false;
    for (const char c : id) {
        // Bytes above 0x7f fail whether char is signed (negative) or unsigned.
        if (c < 0x20 || c > 0x7e)
            return false;
    }
    return true;
}

std::vector<std::string> split(std::string_view ids)
{
    if (ids.size() % Length != 0) {
        throw Fault(Fault::HostCallFailed, "Invalid contact ID string: its length " +
                                               std::to_string(ids.size()) +
                                               " is not a multiple of 12");
    }
    // An empty string passes the check and gives an empty vector.
    std::vector<std::string> pieces;
    pieces.reserve(ids.size() / Length);
    for (std::size_t pos = 0; pos < ids.size(); pos += Length)
        pieces.emplace_back(ids.substr(pos, Length));
    return pieces;
}

} // namespace host::ContactId

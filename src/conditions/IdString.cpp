#include "conditions/IdString.h"

#include "host/Fault.h"
#include "host/QuotedText.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace conditions {

namespace {

// Host IDs share long runs of the same characters ("S00000000042") and differ mostly in their
// last bytes, so every byte must reach every bit of the slot number: the two words are combined
// and then mixed with the 64-bit finaliser of MurmurHash3.
std::uint32_t hashOf(std::string_view id)
{
    std::uint64_t head = 0;
    std::uint32_t tail = 0;
    std::memcpy(&head, id.data(), sizeof head);
    std::memcpy(&tail, id.data() + sizeof head, sizeof tail);
    std::uint64_t h = head ^ (std::uint64_t(tail) * 0x9E3779B97F4A7C15ull);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return std::uint32_t(h ^ (h >> 33));
}

} // namespace

bool IdString::add(std::string_view id)
{
    if (id.empty())
        return false;
    if (id.size() != IdLength) {
        throw host::Fault(host::Fault::HostCallFailed,
                          "Not a record ID: " + host::quoted(id) + " has " +
                              std::to_string(id.size()) + " characters, not 12");
    }
    if ((count() + 1) * 4 > m_index.size() * 3)
        growIndex();
    const std::uint32_t hash = hashOf(id);
    Slot& slot = m_index[slotOf(id, hash)];
    if (slot.number != 0)
        return false;
    if (count() >= std::numeric_limits<std::uint32_t>::max() - 1)
        throw std::length_error("too many IDs for one IdString");
    slot = {std::uint32_t(count() + 1), hash};
    m_text += id;
    return true;
}

bool IdString::contains(std::string_view id) const
{
    if (id.size() != IdLength || m_index.empty())
        return false;
    return m_index[slotOf(id, hashOf(id))].number != 0;
}

std::vector<std::string> IdString::ids() const
{
    return std::vector<std::string>(begin(), end());
}

// The slot that holds `id`, or the free slot where it belongs.
std::size_t IdString::slotOf(std::string_view id, std::uint32_t hash) const
{
    const std::size_t mask = m_index.size() - 1;
    for (std::size_t place = hash & mask;; place = (place + 1) & mask) {
        const Slot& slot = m_index[place];
        if (slot.number == 0 || (slot.hash == hash && at(slot.number - 1) == id))
            return place;
    }
}

// Twice the slots; every ID moves to its place by its stored hash, without reading the text.
void IdString::growIndex()
{
    std::vector<Slot> old(m_index.empty() ? 16 : m_index.size() * 2);
    old.swap(m_index);
    const std::size_t mask = m_index.size() - 1;
    for (const Slot& slot : old) {
        if (slot.number == 0)
            continue;
        std::size_t place = slot.hash & mask;
        while (m_index[place].number != 0)
            place = (place + 1) & mask;
        m_index[place] = slot;
    }
}

} // namespace conditions

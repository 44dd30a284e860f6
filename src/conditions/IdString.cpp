#include "conditions/IdString.h"

#include "host/Fault.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace conditions {

namespace {

// Host IDs share long runs of the same characters ("S00000000042") and differ mostly in their
// last bytes, so every byte must reach every bit of the slot number: the two words are combined
// and then mixed with the 64-bit finaliser of MurmurHash3.
std::uint64_t hashOf(std::string_view id)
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
    return h ^ (h >> 33);
}

} // namespace

bool IdString::add(std::string_view id)
{
    if (id.empty())
        return false;
    if (id.size() != IdLength) {
        throw host::Fault(host::Fault::HostCallFailed,
                          "Not a record ID: \"" + std::string(id) + "\" has "
                              + std::to_string(id.size()) + " characters, not 12");
    }
    if ((count() + 1) * 4 > m_index.size() * 3)
        growIndex();
    const std::size_t slot = slotOf(id);
    if (m_index[slot] != 0)
        return false;
    if (count() >= std::numeric_limits<Slot>::max() - 1)
        throw std::length_error("too many IDs for one IdString");
    m_index[slot] = Slot(count() + 1);
    m_text += id;
    return true;
}

bool IdString::contains(std::string_view id) const
{
    if (id.size() != IdLength || m_index.empty())
        return false;
    return m_index[slotOf(id)] != 0;
}

std::vector<std::string> IdString::ids() const
{
    return std::vector<std::string>(begin(), end());
}

std::size_t IdString::slotOf(std::string_view id) const
{
    const std::size_t mask = m_index.size() - 1;
    for (std::size_t slot = hashOf(id) & mask;; slot = (slot + 1) & mask) {
        const Slot held = m_index[slot];
        if (held == 0 || at(held - 1) == id)
            return slot;
    }
}

void IdString::growIndex()
{
    std::vector<Slot> old(m_index.empty() ? 16 : m_index.size() * 2, 0);
    old.swap(m_index);
    const std::size_t mask = m_index.size() - 1;
    for (const Slot held : old) {
        if (held == 0)
            continue;
        std::size_t slot = hashOf(at(held - 1)) & mask;
        while (m_index[slot] != 0)
            slot = (slot + 1) & mask;
        m_index[slot] = held;
    }
}

} // namespace conditions

#include "conditions/IdString.h"

#include "host/Fault.h"
#include "host/QuotedText.h"

#include <algorithm>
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

// Asks the processor to fetch `place` into its caches, without waiting for it.
void prefetch(const void* place)
{
#if defined(__GNUC__)
    __builtin_prefetch(place);
#else
    (void)place;
#endif
}

} // namespace

void IdString::add(std::string_view id)
{
    if (id.empty())
        return;
    if (id.size() != IdLength) {
        throw host::Fault(host::Fault::HostCallFailed,
                          "Not a record ID: " + host::quoted(id) + " has " +
                              std::to_string(id.size()) + " characters, not 12");
    }
    m_text += id;
}

bool IdString::contains(std::string_view id) const
{
    if (id.size() != IdLength)
        return false;
    if (m_nextLikely * IdLength < m_text.size() && idAt(m_nextLikely) == id) {
        ++m_nextLikely;
        return true;
    }
    dropRepeats();
    if (m_index.empty())
        return false;
    const std::uint32_t hash = hashOf(id);
    const std::uint64_t bits = filterBits(hash);
    if ((filterWord(hash) & bits) != bits)
        return false;
    const Slot& slot = m_index[slotOf(id, hash)];
    if (slot.number == 0)
        return false;
    m_nextLikely = slot.number; // the number after the one found
    return true;
}

std::vector<std::string> IdString::ids() const
{
    return std::vector<std::string>(begin(), end());
}

// Walks the IDs added since the last call in order, keeping each that is not held yet: it moves
// down over the repeats dropped before it, and its number goes into the index. The slots of the
// IDs a few places ahead are fetched from memory while the current one is placed, and the text of
// the ID in a slot a little nearer, so that the walk seldom waits for memory.
void IdString::indexAdded() const
{
    constexpr std::size_t SlotsAhead = 16;
    constexpr std::size_t TextAhead = 8;
    const std::size_t added = m_text.size() / IdLength;
    const auto homeSlot = [this](std::size_t number) {
        return &m_index[hashOf(idAt(number)) & (m_index.size() - 1)];
    };
    std::size_t kept = m_indexed;
    std::size_t number = m_indexed;
    try {
        for (; number < added; ++number) {
            if ((kept + 1) * 4 > m_index.size() * 3)
                growIndex();
            if (number + SlotsAhead < added)
                prefetch(homeSlot(number + SlotsAhead));
            if (number + TextAhead < added) {
                const Slot* slot = homeSlot(number + TextAhead);
                if (slot->number != 0)
                    prefetch(m_text.data() + (slot->number - 1) * IdLength);
            }
            const std::string_view id = idAt(number);
            const std::uint32_t hash = hashOf(id);
            Slot& slot = m_index[slotOf(id, hash)];
            if (slot.number != 0)
                continue;
            if (kept >= std::numeric_limits<std::uint32_t>::max() - 1)
                throw std::length_error("too many IDs for one IdString");
            if (kept != number)
                std::memcpy(m_text.data() + kept * IdLength, id.data(), IdLength);
            slot = {std::uint32_t(kept + 1), hash};
            filterWord(hash) |= filterBits(hash);
            ++kept;
        }
    } catch (...) {
        // The IDs kept so far stay indexed, those not walked yet are walked by the next call.
        m_text.erase(kept * IdLength, (number - kept) * IdLength);
        m_indexed = kept;
        throw;
    }
    m_text.resize(kept * IdLength);
    m_indexed = kept;
    m_nextLikely = std::min(m_nextLikely, kept);
}

// The slot that holds `id`, or the free slot where it belongs. The index holds only the numbers
// below m_indexed, whose text has its final place.
std::size_t IdString::slotOf(std::string_view id, std::uint32_t hash) const
{
    const std::size_t mask = m_index.size() - 1;
    for (std::size_t place = hash & mask;; place = (place + 1) & mask) {
        const Slot& slot = m_index[place];
        if (slot.number == 0 || (slot.hash == hash && idAt(slot.number - 1) == id))
            return place;
    }
}

// Two of the word's 64 bits, taken from the top of the hash times an odd constant, which every
// bit of the hash reaches: so they vary apart from the home slot, which the low bits choose.
std::uint64_t IdString::filterBits(std::uint32_t hash)
{
    const std::uint32_t mixed = hash * 0x9E3779B9u;
    return (std::uint64_t(1) << (mixed >> 26)) | (std::uint64_t(1) << ((mixed >> 20) & 63));
}

// Twice the slots; every ID moves to its place by its stored hash, without reading the text, and
// sets its bits in the filter of the new size.
void IdString::growIndex() const
{
    std::vector<Slot> old(m_index.empty() ? 16 : m_index.size() * 2);
    std::vector<std::uint64_t> filter(old.size() / SlotsPerFilterWord);
    old.swap(m_index);
    m_filter.swap(filter);
    const std::size_t mask = m_index.size() - 1;
    for (const Slot& slot : old) {
        if (slot.number == 0)
            continue;
        std::size_t place = slot.hash & mask;
        while (m_index[place].number != 0)
            place = (place + 1) & mask;
        m_index[place] = slot;
        filterWord(slot.hash) |= filterBits(slot.hash);
    }
}

} // namespace conditions

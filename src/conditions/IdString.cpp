#include "conditions/IdString.h"

#include "conditions/Prefetch.h"
#include "host/Fault.h"
#include "host/QuotedText.h"

#include <algorithm>
#include <cstring>
#include <optional>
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

bool isControl(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F;
}

// Whether `text` is well-formed UTF-8: no stray continuation byte, no sequence cut short,
// overlong, beyond U+10FFFF or a surrogate.
bool isUtf8(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2
                                   : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
        if (length == 0 || pos + length > text.size())
            return false;
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[pos + i]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        pos += length;
    }
    return true;
}

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char byte : text)
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// An ID is one piece of the output, a line of its own or a JSON text: a line break in it would
// split it into two IDs for a script, and bytes that are no text would reach the output changed.
// What is wrong with `id`, or nothing.
//
// This is not the stand-in hosts' rule for their IDs (host::ContactId, printable ASCII): the IDs
// come from whatever host the run reads, and the run checks only what its own work needs, 12
// bytes and text that the output carries unchanged. Every ID of the hosts' rule passes this one,
// and a host whose 12-byte IDs hold other characters is still served.
std::optional<std::string> flawOf(std::string_view id)
{
    const bool plain = id.size() == IdString::IdLength
                       && std::none_of(id.begin(), id.end(), [](char byte) {
                              const auto value = static_cast<unsigned char>(byte);
                              return isControl(value) || value >= 0x80;
                          });
    if (plain)
        return std::nullopt;
    if (!isUtf8(id))
        return "is not valid UTF-8 text";
    if (std::any_of(id.begin(), id.end(), [](char byte) { return isControl(byte); }))
        return "holds a control character";
    if (id.size() == IdString::IdLength)
        return std::nullopt;
    // An ID is 12 bytes: one of 12 characters that are not all ASCII is still the wrong length.
    const std::size_t characters = characterCount(id);
    if (characters == IdString::IdLength)
        return "has 12 characters in " + std::to_string(id.size()) + " bytes, not 12 bytes";
    return "has " + std::to_string(characters) + " characters, not 12";
}

} // namespace

void IdString::add(std::string_view id)
{
    if (id.empty())
        return;
    if (const auto flaw = flawOf(id))
        throw host::Fault(host::Fault::HostCallFailed,
                          "Not a record ID: " + host::quoted(id) + " " + *flaw);
    // Before the text grows, its repeats go: a scan that finds each contact many times then keeps
    // a text of about its contacts, not of its records, and moves and touches that much less
    // memory. Each ID is still indexed once.
    if (m_text.size() + IdLength > m_text.capacity())
        dropRepeats();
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

std::size_t IdString::countHeld(std::span<const std::string> ids) const
{
    dropRepeats();
    if (m_index.empty())
        return 0;
    std::size_t held = 0;
    for (std::size_t first = 0; first < ids.size(); first += QuestionBatch)
        held += countHeldInBatch(ids.subspan(first, std::min(QuestionBatch, ids.size() - first)));
    return held;
}

// In three passes over the batch: the first asks for the filter words and home slots of all, the
// second, once they are near, for the text of the ID in each home slot that may hold it, the
// third answers. The ID after the last one found is tried first, as contains does.
std::size_t IdString::countHeldInBatch(std::span<const std::string> ids) const
{
    std::uint32_t hashes[QuestionBatch] = {};
    const std::size_t mask = m_index.size() - 1;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i].size() != IdLength)
            continue;
        hashes[i] = hashOf(ids[i]);
        prefetch(&filterWord(hashes[i]));
        prefetch(&m_index[hashes[i] & mask]);
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i].size() != IdLength)
            continue;
        const Slot& home = m_index[hashes[i] & mask];
        if (home.number != 0 && home.hash == hashes[i])
            prefetch(m_text.data() + (home.number - 1) * IdLength);
    }
    std::size_t held = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::string_view id = ids[i];
        if (id.size() != IdLength)
            continue;
        if (m_nextLikely < m_indexed && idAt(m_nextLikely) == id) {
            ++m_nextLikely;
            ++held;
            continue;
        }
        const std::uint64_t bits = filterBits(hashes[i]);
        if ((filterWord(hashes[i]) & bits) != bits)
            continue;
        const Slot& slot = m_index[slotOf(id, hashes[i])];
        if (slot.number == 0)
            continue;
        m_nextLikely = slot.number;
        ++held;
    }
    return held;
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

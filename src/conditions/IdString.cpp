#include "conditions/IdString.h"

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
    if (id.size() != IdString::IdLength)
        return "has " + std::to_string(characterCount(id)) + " characters, not 12";
    return std::nullopt;
}

} // namespace

bool IdString::add(std::string_view id)
{
    if (id.empty())
        return false;
    if (const auto flaw = flawOf(id))
        throw host::Fault(host::Fault::HostCallFailed,
                          "Not a record ID: " + host::quoted(id) + " " + *flaw);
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

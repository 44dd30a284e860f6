#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace conditions {

// A set of 12-character host record IDs, kept in the order in which they were first added, and
// handed to and from the host as their concatenation without separators.
//
// Membership is by whole ID: a search of the concatenated text could find an "ID" that straddles
// two neighbours, and so keep or drop records that it should not. Adding and testing take
// constant time on average, since a run tests membership once per record it reads.
//
// A run holds several of these at once, each with up to a million IDs, so the text is the only
// copy of the IDs: an open-addressing table of ID numbers (the ID's place in the text, divided by
// 12) indexes it, which keeps an ID under 40 bytes all told.
class IdString {
public:
    static constexpr std::size_t IdLength = 12;

    // Appends `id` at the end unless it is empty or already held; true when it was appended.
    // Anything but a 12-character ID would shift every ID after it when the host cuts the text
    // apart again, so it is a fault (440): the host handed over something that is no record ID.
    bool add(std::string_view id);
    bool contains(std::string_view id) const;

    bool empty() const { return m_text.empty(); }
    std::size_t count() const { return m_text.size() / IdLength; }
    // The ID at `index` (0 for the first added), a view into the text.
    std::string_view at(std::size_t index) const
    {
        return std::string_view(m_text).substr(index * IdLength, IdLength);
    }
    // The IDs as separate strings, for a caller that wants to keep or compare them as a list.
    std::vector<std::string> ids() const;
    // The concatenation, as the host takes it.
    const std::string& text() const { return m_text; }

    // Walks the IDs in order, as views into the text.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        std::string_view operator*() const { return m_ids->at(m_index); }
        const_iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_index;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b)
        {
            return a.m_index == b.m_index;
        }

    private:
        friend class IdString;
        const_iterator(const IdString* ids, std::size_t index) : m_ids(ids), m_index(index) {}
        const IdString* m_ids = nullptr;
        std::size_t m_index = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count()}; }

    // Same IDs in the same order; the text says both.
    friend bool operator==(const IdString& a, const IdString& b) { return a.m_text == b.m_text; }

private:
    // A slot of the index: the ID's number plus one (0 marks a free slot) and the low half of
    // its hash. The hash places the ID when the index grows, and a probe compares it before it
    // reads the ID itself from the text, so that a probe past another ID costs no second memory
    // access.
    struct Slot {
        std::uint32_t number = 0;
        std::uint32_t hash = 0;
    };

    std::size_t slotOf(std::string_view id, std::uint32_t hash) const;
    void growIndex();

    std::string m_text;
    std::vector<Slot> m_index; // size 0 or a power of two, at most three quarters full
};

} // namespace conditions

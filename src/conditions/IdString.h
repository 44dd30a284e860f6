#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace conditions {

// A set of 12-character host record IDs, kept in the order in which they were first added, and
// handed to and from the host as their concatenation without separators.
//
// Membership is by whole ID: a search of the concatenated text could find an "ID" that straddles
// two neighbours, and so keep or drop records that it should not.
//
// A run holds several of these at once, each with up to a million IDs, so the text is the only
// copy of the IDs: an open-addressing table of ID numbers (the ID's place in the text, divided by
// 12) indexes it, which keeps an ID under 45 bytes all told.
//
// At a million IDs the index is far larger than the processor's caches, and a probe at a random
// slot costs about as much as the host's own reading of a record. Two habits of a run avoid most
// of those probes, and a small filter most of those for IDs that are not held:
// - A scan collects IDs one record at a time and looks at them only when it is done. So add only
//   appends; the repeats are dropped, and the index built, when the IDs are next looked at, in one
//   pass that fetches the slots of the IDs ahead before it needs them.
// - The scans read the sales table in the same order every time, and a set that one scan built is
//   tested, record by record, by the next: the ID asked for is usually the one after the last
//   one found. So contains first compares the ID after its last hit, which is a sequential walk
//   through the text, and only then probes the index.
// Both are exact for any order; only the speed depends on it. Because a const look may drop
// repeats or build the index (never changing which IDs are held, nor their order), an IdString
// must not be used by two threads at once, even to read it.
class IdString {
public:
    static constexpr std::size_t IdLength = 12;

    // Adds `id` at the end unless it is empty or already held (its first place counts).
    // Anything but a 12-character ID would shift every ID after it when the host cuts the text
    // apart again, so it is a fault (440): the host handed over something that is no record ID.
    void add(std::string_view id);
    bool contains(std::string_view id) const;
    // How many of `ids` are held (each as contains would answer). For many questions in an order
    // of their own, such as the contacts of the host's table: the index's slots of a batch of
    // them are fetched from memory together, before any is needed, so that their waits overlap.
    std::size_t countHeld(std::span<const std::string> ids) const;

    // An ID that was added is held, even before its repeats are dropped.
    bool empty() const { return m_text.empty(); }
    std::size_t count() const
    {
        dropRepeats();
        return m_text.size() / IdLength;
    }
    // The ID at `index` (0 for the first added), a view into the text.
    std::string_view at(std::size_t index) const
    {
        dropRepeats();
        return idAt(index);
    }
    // The IDs as separate strings, for a caller that wants to keep or compare them as a list.
    std::vector<std::string> ids() const;
    // The concatenation, as the host takes it.
    const std::string& text() const
    {
        dropRepeats();
        return m_text;
    }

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
    friend bool operator==(const IdString& a, const IdString& b) { return a.text() == b.text(); }

private:
    // A slot of the index: the ID's number plus one (0 marks a free slot) and the low half of
    // its hash. The hash places the ID when the index grows, and a probe compares it before it
    // reads the ID itself from the text, so that a probe past another ID costs no second memory
    // access.
    struct Slot {
        std::uint32_t number = 0;
        std::uint32_t hash = 0;
    };

    std::string_view idAt(std::size_t number) const
    {
        return std::string_view(m_text).substr(number * IdLength, IdLength);
    }
    // Drops the IDs added since the last call that are held already, and indexes the others.
    void dropRepeats() const
    {
        if (m_indexed * IdLength != m_text.size())
            indexAdded();
    }
    void indexAdded() const;
    // countHeld asks about this many IDs at a time: enough for their fetches to overlap, few
    // enough for their slots to stay in the nearest cache until they are answered.
    static constexpr std::size_t QuestionBatch = 32;
    std::size_t countHeldInBatch(std::span<const std::string> ids) const;
    std::size_t slotOf(std::string_view id, std::uint32_t hash) const;
    void growIndex() const;
    static std::uint64_t filterBits(std::uint32_t hash);
    std::uint64_t& filterWord(std::uint32_t hash) const
    {
        return m_filter[(hash & (m_index.size() - 1)) / SlotsPerFilterWord];
    }

    // The IDs; those from number m_indexed on were added since they were last indexed, and may
    // repeat each other or an indexed ID.
    mutable std::string m_text;
    mutable std::vector<Slot> m_index; // size 0 or a power of two, at most three quarters full
    // A filter that answers most questions for IDs not held without a probe of the index, being
    // an eighth of its size and so far more often in the processor's caches: each indexed ID
    // sets two bits of the word of its home slot, and an ID whose bits are not both set is not
    // held.
    static constexpr std::size_t SlotsPerFilterWord = 8;
    mutable std::vector<std::uint64_t> m_filter;
    mutable std::size_t m_indexed = 0;
    // The number of the ID after the last one that contains found: the likely next question.
    mutable std::size_t m_nextLikely = 0;
};

} // namespace conditions

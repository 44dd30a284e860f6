#include "host/cmhost/ContactIds.h"

#include "host/ContactId.h"
#include "host/Fault.h"
#include "host/QuotedText.h"
#include "host/Utf8Path.h"
#include "host/cmhost/SqliteTransaction.h"

#include <algorithm>
#include <compare>
#include <cstring>
#include <limits>
#include <optional>

namespace cmhost::ContactIds {

namespace {

// Looking one ID up walks down the index, which costs about as much as a few steps along it: for
// a list that is more than a small share of the contacts, one pass along the whole index is
// cheaper than a look-up per ID.
constexpr std::size_t ContactsPerLookUp = 4;

// The first 16 bytes of an ID, padded with zero bytes, as two numbers in the bytes' order. Where
// two IDs' numbers differ, they order the IDs as their texts do; a contact ID has 12 bytes, so
// sorting and matching a list of them compares numbers only, never the texts.
struct IdPrefix {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    explicit IdPrefix(std::string_view id)
    {
        char bytes[16] = {};
        std::memcpy(bytes, id.data(), std::min(id.size(), sizeof bytes));
        for (std::size_t i = 0; i < 8; ++i) {
            high = high << 8 | static_cast<unsigned char>(bytes[i]);
            low = low << 8 | static_cast<unsigned char>(bytes[8 + i]);
        }
    }

    friend auto operator<=>(const IdPrefix&, const IdPrefix&) = default;
};

// An ID with its prefix, compared as its text would be.
struct SortableId {
    IdPrefix prefix;
    std::string_view text;

    explicit SortableId(std::string_view id)
        : prefix(id), text(id)
    {
    }

    std::strong_ordering operator<=>(const SortableId& other) const
    {
        if (const auto order = prefix <=> other.prefix; order != 0)
            return order;
        // Up to 16 bytes the prefix holds the whole text, and of two texts with equal prefixes
        // the shorter one (ending in fewer zero bytes) comes first.
        if (text.size() <= 16 && other.text.size() <= 16)
            return text.size() <=> other.text.size();
        return text.compare(other.text) <=> 0;
    }
    bool operator==(const SortableId& other) const { return (*this <=> other) == 0; }
};

// One ID of a list, and where it stands in the list.
struct Entry {
    SortableId id;
    std::size_t place;
};
using Entries = std::vector<Entry>;
using Positions = std::vector<std::optional<std::int64_t>>;

// The list sorted by ID, each ID's occurrences in the order given: the order of the contacts'
// index, so that both can be walked side by side, and repeats stand next to each other.
Entries sortedById(const std::vector<std::string>& ids)
{
    Entries entries;
    entries.reserve(ids.size());
    for (std::size_t place = 0; place < ids.size(); ++place)
        entries.push_back({SortableId(ids[place]), place});
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const auto order = a.id <=> b.id;
        return order != 0 ? order < 0 : a.place < b.place;
    });
    return entries;
}

// Gives every occurrence of the ID at entries[first] the position `position`; gives the index of
// the next ID's first occurrence.
std::size_t placeOccurrences(const Entries& entries, std::size_t first,
                             std::optional<std::int64_t> position, Positions& positions)
{
    std::size_t next = first;
    for (; next < entries.size() && entries[next].id == entries[first].id; ++next)
        positions[entries[next].place] = position;
    return next;
}

// The contacts' highest table position: their number in a file this host made, where positions
// count from 1. It only chooses the cheaper way to find the IDs.
std::size_t lastContactPosition(SqliteConnection& database)
{
    auto last = database.prepare("SELECT max(pos) FROM contacts");
    const std::int64_t position = last.step() ? last.int64(0) : 0;
    return position > 0 ? static_cast<std::size_t>(position) : 0;
}

void lookUpEach(SqliteConnection& database, const Entries& entries, Positions& positions)
{
    auto find = database.prepare("SELECT pos FROM contacts WHERE id = ?");
    for (std::size_t next = 0; next < entries.size();) {
        find.bind(1, entries[next].id.text);
        const auto position = find.step() ? std::optional(find.int64(0)) : std::nullopt;
        find.reset();
        next = placeOccurrences(entries, next, position, positions);
    }
}

// Both the list and the contacts' index are in ID order (SQLite's text order compares bytes, as
// std::string_view does), so one pass along each finds every ID's position.
void readAlongIndex(SqliteConnection& database, const Entries& entries, Positions& positions)
{
    auto contacts = database.prepare("SELECT id, pos FROM contacts ORDER BY id");
    std::size_t next = 0;
    while (next < entries.size() && contacts.step()) {
        const SortableId contact(contacts.text(0));
        while (next < entries.size() && entries[next].id < contact)
            ++next; // no such contact: its position stays unknown
        if (next < entries.size() && entries[next].id == contact)
            next = placeOccurrences(entries, next, contacts.int64(1), positions);
    }
}

// The fault of the first ID, in the order given, that is no contact or repeats an earlier one: the
// same ID as a check of one ID after the other would meet first.
void throwAtFirstUnknownOrRepeated(SqliteConnection& database, const std::vector<std::string>& ids,
                                   const Entries& entries, const Positions& positions)
{
    constexpr std::size_t None = std::numeric_limits<std::size_t>::max();
    const auto unknown = std::find(positions.begin(), positions.end(), std::nullopt);
    const std::size_t firstUnknown =
        unknown == positions.end() ? None : std::size_t(unknown - positions.begin());
    std::size_t firstRepeat = None;
    for (std::size_t k = 1; k < entries.size(); ++k) {
        if (entries[k].id == entries[k - 1].id)
            firstRepeat = std::min(firstRepeat, entries[k].place);
    }
    // An unknown ID's repeats come after its first occurrence, so the two never meet at one place.
    if (firstRepeat < firstUnknown) {
        throw host::Fault(host::Fault::Kind::Refused,
                          "The contact ID " + host::quoted(ids[firstRepeat])
                              + " occurs twice in the lookup");
    }
    if (firstUnknown != None) {
        throw host::Fault(host::Fault::Kind::Refused,
                          "Unknown contact ID " + host::quoted(ids[firstUnknown]) + ": no such contact in " +
                              host::utf8FromPath(database.file()));
    }
}

} // namespace

void checkKnown(SqliteConnection& database, const std::vector<std::string>& ids)
{
    tablePositions(database, ids);
}

std::vector<std::int64_t> tablePositions(SqliteConnection& database,
                                         const std::vector<std::string>& ids)
{
    const Entries entries = sortedById(ids);
    Positions positions(ids.size());
    // One read transaction: SQLite checks the file once, not once per statement.
    SqliteTransaction transaction(database);
    if (entries.size() * ContactsPerLookUp < lastContactPosition(database))
        lookUpEach(database, entries, positions);
    else
        readAlongIndex(database, entries, positions);
    transaction.commit();
    throwAtFirstUnknownOrRepeated(database, ids, entries, positions);

    std::vector<std::int64_t> known;
    known.reserve(positions.size());
    for (const auto& position : positions)
        known.push_back(*position);
    return known;
}

std::vector<std::string> all(SqliteConnection& database)
{
    std::vector<std::string> ids;
    auto select = database.prepare("SELECT id FROM contacts ORDER BY pos");
    while (select.step())
        ids.emplace_back(select.text(0));
    return ids;
}

std::size_t count(SqliteConnection& database)
{
    auto select = database.prepare("SELECT count(*) FROM contacts");
    return select.step() ? static_cast<std::size_t>(select.int64(0)) : 0;
}

std::string lines(const std::vector<std::string>& ids)
{
    std::string text;
    text.reserve(ids.size() * (host::ContactId::Length + 1));
    for (const auto& id : ids) {
        text += id;
        text += '\n';
    }
    return text;
}

std::vector<std::string> fromLines(std::string_view text)
{
    std::vector<std::string> ids;
    ids.reserve(text.size() / (host::ContactId::Length + 1));
    while (!text.empty()) {
        const auto end = text.find('\n');
        ids.emplace_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return ids;
}

} // namespace cmhost::ContactIds

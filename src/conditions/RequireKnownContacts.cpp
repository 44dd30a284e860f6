#include "conditions/RequireKnownContacts.h"

#include "conditions/TableReader.h"
#include "host/Fault.h"
#include "host/Fields.h"
#include "host/QuotedText.h"

#include <string>
#include <vector>

namespace conditions {

namespace {

std::string contactIdOf(host::Table& contacts)
{
    return contacts.Data(host::field::ContactId).toText();
}

// Contacts asked about at once: a few of IdString's own batches.
constexpr std::size_t Batch = 256;

[[noreturn]] void unknownContact(std::string_view id)
{
    throw host::Fault(host::Fault::HostCallFailed, "Unknown contact ID " + host::quoted(id)
                                                       + ": no such contact in the open database");
}

// Once the count has come short: a second scan finds the contacts that are there, and the first
// of `contactIds` that is not is the fault. One that came back meanwhile is a contact again.
void requireEachKnown(const IdString& contactIds, TableReader& reader)
{
    IdString known;
    reader.scan([&](host::Table& table) {
        const std::string id = contactIdOf(table);
        if (contactIds.contains(id))
            known.add(id);
    });
    for (const std::string_view id : contactIds) {
        if (!known.contains(id))
            unknownContact(id);
    }
}

} // namespace

void requireKnownContacts(const IdString& contactIds, host::Table& contacts, RunMonitor& monitor)
{
    TableReader reader(contacts, monitor);
    reader.beginTask("Checking the contacts found");
    // The host's contact table holds each ID once: when as many of its contacts are among the IDs
    // as there are IDs, every ID is a contact. Counting keeps the check to the cost of the scan.
    // The table's order is not the IDs' own, so its contacts are asked about a batch at a time.
    std::size_t found = 0;
    std::vector<std::string> batch;
    batch.reserve(Batch);
    reader.scan([&](host::Table& table) {
        batch.push_back(contactIdOf(table));
        if (batch.size() == Batch) {
            found += contactIds.countHeld(batch);
            batch.clear();
        }
    });
    found += contactIds.countHeld(batch);
    if (found != contactIds.count())
        requireEachKnown(contactIds, reader);
}

} // namespace conditions

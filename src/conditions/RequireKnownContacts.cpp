#include "conditions/RequireKnownContacts.h"

#include "conditions/TableReader.h"
#include "host/Fault.h"
#include "host/Fields.h"
#include "host/QuotedText.h"

namespace conditions {

void requireKnownContacts(const IdString& contactIds, host::Table& contacts, RunMonitor& monitor)
{
    IdString known;
    TableReader reader(contacts, monitor);
    reader.beginTask("Checking the contacts found");
    reader.scan([&](host::Table& table) {
        const std::string id = table.Data(host::field::ContactId).toText();
        if (contactIds.contains(id))
            known.add(id);
    });
    if (known.count() == contactIds.count())
        return;
    for (const std::string_view id : contactIds) {
        if (!known.contains(id))
            throw host::Fault(host::Fault::HostCallFailed,
                              "Unknown contact ID " + host::quoted(id)
                                  + ": no such contact in the open database");
    }
}

} // namespace conditions

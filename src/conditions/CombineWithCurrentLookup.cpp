#include "conditions/CombineWithCurrentLookup.h"

#include "conditions/TableReader.h"
#include "host/Fields.h"

#include <stdexcept>

namespace conditions {

namespace {

// Puts the saved lookup into the contact table, for a walk in the host's contact order.
void loadSavedLookup(host::ContactTable& contacts, const std::string& savedLookupPath,
                     TableReader& reader)
{
    contacts.LoadLookUpQuery(savedLookupPath);
    reader.beginTask("Reading the current lookup");
}

std::string currentContactId(host::Table& contacts)
{
    return contacts.Data(host::field::ContactId).toText();
}

conditions::IdString addSavedContacts(conditions::IdString& contactIds, TableReader& reader)
{
    reader.scan([&](host::Table& contacts) { contactIds.add(currentContactId(contacts)); });
    return contactIds;
}

// The saved contacts that are in `contactIds` (or, with `found` false, that are not), in the
// host's order.
conditions::IdString keepSavedContacts(const conditions::IdString& contactIds, bool found,
                                       TableReader& reader)
{
    conditions::IdString result;
    reader.scan([&](host::Table& contacts) {
        const std::string id = currentContactId(contacts);
        if (contactIds.contains(id) == found)
            result.add(id);
    });
    return result;
}

} // namespace

conditions::IdString CombineWithCurrentLookup(conditions::IdString& contactIds, LookupMode mode,
                                              host::ContactTable& contacts,
                                              const std::string& savedLookupPath,
                                              RunMonitor& monitor)
{
    TableReader reader(contacts, monitor);
    switch (mode) {
    case LookupMode::Replace:
        return contactIds;
    case LookupMode::Add:
        loadSavedLookup(contacts, savedLookupPath, reader);
        return addSavedContacts(contactIds, reader);
    case LookupMode::Narrow:
        loadSavedLookup(contacts, savedLookupPath, reader);
        return keepSavedContacts(contactIds, true, reader);
    case LookupMode::Remove:
        loadSavedLookup(contacts, savedLookupPath, reader);
        return keepSavedContacts(contactIds, false, reader);
    }
    throw std::invalid_argument("unknown lookup mode");
}

} // namespace conditions

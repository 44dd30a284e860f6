#include "conditions/CombineWithCurrentLookup.h"

#include "conditions/TableReader.h"
#include "host/Fields.h"

#include <stdexcept>

namespace conditions {

namespace {

// Puts the saved lookup into the contact table, cursor on its first contact.
void loadSavedLookup(host::ContactTable& contacts, const std::string& savedLookupPath,
                     TableReader& reader)
{
    contacts.LoadLookUpQuery(savedLookupPath);
    reader.beginTask("Reading the current lookup");
    reader.rewind();
}

std::string currentContactId(host::ContactTable& contacts)
{
    return contacts.Data(host::field::ContactId).toText();
}

conditions::IdString addSavedContacts(conditions::IdString& contactIds,
                                      host::ContactTable& contacts, TableReader& reader)
{
    while (!contacts.isEOF()) {
        contactIds.add(currentContactId(contacts));
        reader.recordRead();
        contacts.MoveNext();
    }
    return contactIds;
}

conditions::IdString keepSavedContactsFound(const conditions::IdString& contactIds,
                                            host::ContactTable& contacts, TableReader& reader)
{
    conditions::IdString result;
    while (!contacts.isEOF()) {
        const std::string id = currentContactId(contacts);
        if (contactIds.contains(id))
            result.add(id);
        reader.recordRead();
        contacts.MoveNext();
    }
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
        return addSavedContacts(contactIds, contacts, reader);
    case LookupMode::Narrow:
        loadSavedLookup(contacts, savedLookupPath, reader);
        return keepSavedContactsFound(contactIds, contacts, reader);
    }
    throw std::invalid_argument("unknown lookup mode");
}

} // namespace conditions

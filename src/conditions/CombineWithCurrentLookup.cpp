#include "conditions/CombineWithCurrentLookup.h"

#include "host/Fields.h"

#include <stdexcept>

namespace conditions {

namespace {

// Puts the saved lookup into the contact table, cursor on its first contact.
void loadSavedLookup(host::ContactTable& contacts, const std::string& savedLookupPath)
{
    contacts.LoadLookUpQuery(savedLookupPath);
    contacts.MoveFirst();
}

std::string currentContactId(host::ContactTable& contacts)
{
    return contacts.Data(host::field::ContactId).toText();
}

conditions::IdString addSavedContacts(conditions::IdString& contactIds,
                                      host::ContactTable& contacts)
{
    while (!contacts.isEOF()) {
        contactIds.add(currentContactId(contacts));
        contacts.MoveNext();
    }
    return contactIds;
}

conditions::IdString keepSavedContactsFound(const conditions::IdString& contactIds,
                                            host::ContactTable& contacts)
{
    conditions::IdString result;
    while (!contacts.isEOF()) {
        const std::string id = currentContactId(contacts);
        if (contactIds.contains(id))
            result.add(id);
        contacts.MoveNext();
    }
    return result;
}

} // namespace

conditions::IdString CombineWithCurrentLookup(conditions::IdString& contactIds, LookupMode mode,
                                              host::ContactTable& contacts,
                                              const std::string& savedLookupPath)
{
    switch (mode) {
    case LookupMode::Replace:
        return contactIds;
    case LookupMode::Add:
        loadSavedLookup(contacts, savedLookupPath);
        return addSavedContacts(contactIds, contacts);
    case LookupMode::Narrow:
        loadSavedLookup(contacts, savedLookupPath);
        return keepSavedContactsFound(contactIds, contacts);
    }
    throw std::invalid_argument("unknown lookup mode");
}

} // namespace conditions

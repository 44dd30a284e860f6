/*
 * Joins the contact IDs of a run with a saved lookup by walking the contact table once. Both
 * public functions go through combine(), except that the counted one answers Replace itself. The
 * saved lookup has to be loaded before the scan, since the scan walks whatever contacts the table
 * then holds. A counter passed by reference brings the number of contacts walked back to the
 * caller.
 */
#include "conditions/CombineWithCurrentLookup.h"

#include "conditions/TableReader.h"
#include "host/Fields.h"

#include <cstddef>
#include <stdexcept>
#include <utility>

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

// Extends the caller's own IdString and returns its value as well. `saved` goes up for contacts
// already in the list too, so it gives the size of the lookup and not the number of contacts
// added.
conditions::IdString addSavedContacts(conditions::IdString& contactIds, TableReader& reader,
                                      std::size_t& saved)
{
    reader.scan([&](host::Table& contacts) {
        contactIds.add(currentContactId(contacts));
        ++saved;
    });
    return contactIds;
}

// The saved contacts that are in `contactIds` (or, with `found` false, that are not), in the
// host's order.
conditions::IdString keepSavedContacts(const conditions::IdString& contactIds, bool found,
                                       TableReader& reader, std::size_t& saved)
{
    conditions::IdString result;
    reader.scan([&](host::Table& contacts) {
        ++saved;
        const std::string id = currentContactId(contacts);
        // With A and B in `contactIds` and a saved lookup of B and C, `found` true keeps B and
        // `found` false keeps C.
        if (contactIds.contains(id) == found)
            result.add(id);
    });
    return result;
}

// Combines as CombineWithCurrentLookup says; `saved` counts the saved lookup's contacts walked.
conditions::IdString combine(conditions::IdString& contactIds, LookupMode mode,
                             host::ContactTable& contacts, const std::string& savedLookupPath,
                             RunMonitor& monitor, std::size_t& saved)
{
    TableReader reader(contacts, monitor);
    switch (mode) {
    case LookupMode::Replace:
        return contactIds;
    case LookupMode::Add:
        loadSavedLookup(contacts, savedLookupPath, reader);
        return addSavedContacts(contactIds, reader, saved);
    case LookupMode::Narrow:
        loadSavedLookup(contacts, savedLookupPath, reader);
        return keepSavedContacts(contactIds, true, reader, saved);
    case LookupMode::Remove:
        loadSavedLookup(contacts, savedLookupPath, reader);
        return keepSavedContacts(contactIds, false, reader, saved);
    }
    // Each case above returns, so this is reached only by a mode that none of them names.
    throw std::invalid_argument("unknown lookup mode");
}

} // namespace

conditions::IdString CombineWithCurrentLookup(conditions::IdString& contactIds, LookupMode mode,
                                              host::ContactTable& contacts,
                                              const std::string& savedLookupPath,
                                              RunMonitor& monitor)
{
    std::size_t saved = 0;
    return combine(contactIds, mode, contacts, savedLookupPath, monitor, saved);
}

LookupOutcome combineWithCurrentLookupCounted(IdString contactIds, LookupMode mode,
                                              host::ContactTable& contacts,
                                              const std::string& savedLookupPath,
                                              RunMonitor& monitor)
{
    LookupOutcome outcome;
    outcome.mode = mode;
    // Taken before combining, because Add makes `contactIds` grow. With 3 contacts found and 4
    // saved, 1 of them in both, found is 3, current is 4 and the result holds 6.
    outcome.found = contactIds.count();
    std::size_t saved = 0;
    // Replace and Add show the found contacts themselves (Add extends them in place): no second
    // copy of them.
    if (mode == LookupMode::Replace) {
        outcome.contactIds = std::move(contactIds);
        return outcome;
    }
    if (mode == LookupMode::Add) {
        // The returned value is not needed: the call has extended `contactIds` itself, which is
        // moved into the outcome next.
        combine(contactIds, mode, contacts, savedLookupPath, monitor, saved);
        outcome.contactIds = std::move(contactIds);
    } else {
        outcome.contactIds = combine(contactIds, mode, contacts, savedLookupPath, monitor, saved);
    }
    // Set after the walk, which does the counting; Replace returned earlier and leaves this field
    // at its start value.
    outcome.current = saved;
    return outcome;
}

} // namespace conditions

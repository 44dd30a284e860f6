#include "app/LookupRun.h"

#include "conditions/CollectContactsWithSales.h"
#include "conditions/CombineWithCurrentLookup.h"
#include "conditions/ContactsMeetingConditions.h"
#include "host/Fault.h"

#include <cstdint>
#include <utility>

namespace app {

namespace {

// The host's command to make ready for a new contact view.
constexpr std::int16_t ShowLookupCommand = 701;

} // namespace

bool LookupRun::attach()
{
    m_objects.objApp = hostConnector().createApplication();
    m_objects.objApp->OpenFile("");
    m_objects.objViews = m_objects.objApp->Views();
    if (m_objects.objApp->IsDBOpen())
        return true;
    m_objects.objApp.reset();
    return false;
}

void LookupRun::load(const SavedLookupPlace& place)
{
    m_objects.objDB = hostConnector().createDatabase();
    m_objects.objDB->OpenEx("");
    m_objects.objListTable = m_objects.objDB->ListTable();
    m_objects.objContacts = m_objects.objDB->Contact();
    m_savedLookupPath = place();
    if (!m_savedLookupPath.empty())
        held(m_objects.objApp).SaveCurrentLookup(m_savedLookupPath);
}

conditions::LookupOutcome LookupRun::collectAllContacts(conditions::LookupMode mode,
                                                        conditions::RunMonitor& monitor)
{
    return combineWithCurrentLookup(conditions::collectContactsWithSales(salesTable(), monitor),
                                    mode, monitor);
}

conditions::LookupOutcome
LookupRun::collectContactsMeeting(conditions::ConditionSet& conditions,
                                  conditions::LookupMode mode, conditions::RunMonitor& monitor)
{
    return combineWithCurrentLookup(
        conditions::contactsMeetingConditions(conditions, salesTable(), monitor), mode, monitor);
}

conditions::LookupOutcome LookupRun::combineWithCurrentLookup(conditions::IdString contactIds,
                                                              conditions::LookupMode mode,
                                                              conditions::RunMonitor& monitor)
{
    return conditions::combineWithCurrentLookupCounted(std::move(contactIds), mode,
                                                       held(m_objects.objContacts),
                                                       m_savedLookupPath, monitor);
}

conditions::ContactExplanation LookupRun::explainContact(std::string_view contactId,
                                                        conditions::ConditionSet* conditions,
                                                        conditions::RunMonitor& monitor)
{
    return conditions::explainContact(contactId, conditions, salesTable(), monitor);
}

bool LookupRun::databaseHasContact(std::string_view contactId, conditions::RunMonitor& monitor)
{
    return conditions::contactTableHolds(held(m_objects.objContacts), contactId,
                                         "Reading the contacts", monitor);
}

bool LookupRun::currentLookupHas(std::string_view contactId, conditions::RunMonitor& monitor)
{
    host::ContactTable& contacts = held(m_objects.objContacts);
    contacts.LoadLookUpQuery(m_savedLookupPath);
    return conditions::contactTableHolds(contacts, contactId, "Reading the current lookup",
                                         monitor);
}

void LookupRun::show(const conditions::IdString& contactIds)
{
    // The user may have closed the database while the run read it: then the host is left as it
    // was. One call, where a check of every contact would read the whole contact table.
    if (!held(m_objects.objApp).IsDBOpen())
        throw host::Fault(host::Fault::HostCallFailed, "No database is open in the host");
    m_showing = true;
    held(m_objects.objApp).Command(ShowLookupCommand);
    m_objects.objView = held(m_objects.objViews).Create("CV", 1);
    // CreateLookup takes the text by reference, so the host could change it; the IdString keeps
    // its text to itself, so that its text and its IDs always agree. The host gets a copy.
    std::string lookupText = contactIds.text();
    try {
        held(m_objects.objView).CreateLookup(lookupText);
    } catch (const host::Fault& fault) {
        // The host refuses a lookup with a contact it does not have (another database opened, or
        // a contact deleted, since the run read them; the host names the first one), and shows
        // the view it has just opened without one.
        throw host::Fault(fault.number(),
                          fault.description() + "; the host now shows a new, empty contact view");
    }
    m_objects.objView->SetActiveTab("Sales/Opportunities");
}

bool LookupRun::hostHasDatabaseOpen() noexcept
{
    try {
        return held(m_objects.objApp).IsDBOpen();
    } catch (...) {
        return false;
    }
}

void LookupRun::releaseApplication()
{
    m_objects.objView.reset();
    m_objects.objViews.reset();
    m_objects.objApp.reset();
}

void LookupRun::releaseDatabase()
{
    m_objects.objContacts.reset();
    held(m_objects.objDB).Close();
    m_objects.objDB.reset();
}

void LookupRun::release()
{
    releaseApplication();
    releaseDatabase();
}

void LookupRun::releaseSalesTable()
{
    m_objects.objSales.reset();
}

host::DropDownListTable& LookupRun::dropDownLists()
{
    return held(m_objects.objListTable);
}

host::Table& LookupRun::salesTable()
{
    m_objects.objSales = held(m_objects.objDB).sales();
    return *m_objects.objSales;
}

} // namespace app

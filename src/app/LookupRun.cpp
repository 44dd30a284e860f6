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
    m_databaseIdentity = m_objects.objDB->Identity();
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

LookupRun::ShowResult LookupRun::show(const conditions::IdString& contactIds)
{
    host::Application& application = held(m_objects.objApp);
    if (m_databaseIdentity.empty()) {
        // A host that cannot tell which database it has open: one call tells whether the user
        // closed it while the run read it, where a check of every contact would read the whole
        // contact table.
        if (!application.IsDBOpen())
            return ShowResult::DatabaseClosed;
    } else {
        // Every stand-in database numbers its contacts alike, so that the contacts read from one
        // would mostly be found in another: the host refuses to change anything unless it still
        // has open the database that the run read.
        application.RequireDatabase(m_databaseIdentity);
    }
    m_showing = true;
    try {
        application.Command(ShowLookupCommand);
    } catch (const host::Fault& fault) {
        if (fault.kind() != host::Fault::Kind::DatabaseClosed
            && fault.kind() != host::Fault::Kind::DatabaseSwitched)
            throw;
        m_showing = false;
        return fault.kind() == host::Fault::Kind::DatabaseClosed ? ShowResult::DatabaseClosed
                                                                 : ShowResult::AnotherDatabaseOpen;
    }
    m_objects.objView = held(m_objects.objViews).Create("CV", 1);
    // CreateLookup takes the text by reference, so the host could change it; the IdString keeps
    // its text to itself, so that its text and its IDs always agree. The host gets a copy.
    std::string lookupText = contactIds.text();
    try {
        held(m_objects.objView).CreateLookup(lookupText);
    } catch (const host::Fault& fault) {
        // A refusal the host names (a contact it does not have, the database gone or switched
        // since the command) leaves the view it has just opened empty; after any other fault
        // nobody knows what the view shows, or whether the host still runs.
        const bool refused = fault.kind() != host::Fault::Kind::Failure;
        throw host::Fault(fault.number(),
                          fault.description()
                              + (refused ? "; the host now shows a new, empty contact view"
                                         : "; the host has opened a new contact view, and what it "
                                           "shows is not known"));
    }
    m_objects.objView->SetActiveTab("Sales/Opportunities");
    return ShowResult::Shown;
}

std::string LookupRun::leftAsItWasText(ShowResult result)
{
    switch (result) {
    case ShowResult::DatabaseClosed:
        return "The database was closed in the host during the run: the host is left as it was.";
    case ShowResult::AnotherDatabaseOpen:
        return "Another database was opened in the host during the run: the host is left as it "
               "was.";
    case ShowResult::Shown:
        break;
    }
    return {};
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

#include "app/LookupRun.h"

#include "conditions/CollectContactsWithSales.h"
#include "conditions/CombineWithCurrentLookup.h"
#include "conditions/ContactsMeetingConditions.h"
#include "conditions/RequireKnownContacts.h"

#include <cstdint>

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

conditions::IdString LookupRun::collectAllContacts(conditions::LookupMode mode,
                                                   conditions::RunMonitor& monitor)
{
    m_objects.objSales = held(m_objects.objDB).sales();
    return combineWithCurrentLookup(
        conditions::collectContactsWithSales(*m_objects.objSales, monitor), mode, monitor);
}

conditions::IdString LookupRun::collectContactsMeeting(conditions::ConditionSet& conditions,
                                                       conditions::LookupMode mode,
                                                       conditions::RunMonitor& monitor)
{
    m_objects.objSales = held(m_objects.objDB).sales();
    return combineWithCurrentLookup(
        conditions::contactsMeetingConditions(conditions, *m_objects.objSales, monitor), mode,
        monitor);
}

conditions::IdString LookupRun::combineWithCurrentLookup(conditions::IdString contactIds,
                                                         conditions::LookupMode mode,
                                                         conditions::RunMonitor& monitor)
{
    return conditions::CombineWithCurrentLookup(contactIds, mode, held(m_objects.objContacts),
                                                m_savedLookupPath, monitor);
}

void LookupRun::show(const conditions::IdString& contactIds, conditions::RunMonitor& monitor)
{
    // A table of its own: the run's contact table may hold only the lookup current at start.
    conditions::requireKnownContacts(contactIds, *held(m_objects.objDB).Contact(), monitor);
    m_showing = true;
    held(m_objects.objApp).Command(ShowLookupCommand);
    m_objects.objView = held(m_objects.objViews).Create("CV", 1);
    // CreateLookup takes the text by reference, so the host could change it; the IdString keeps
    // its text to itself, so that its text and its IDs always agree. The host gets a copy.
    std::string lookupText = contactIds.text();
    held(m_objects.objView).CreateLookup(lookupText);
    m_objects.objView->SetActiveTab("Sales/Opportunities");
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

} // namespace app

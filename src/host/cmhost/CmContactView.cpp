/*
 * Passes a contact view's calls to the session together with the view's number. The required
 * database is read through a shared pointer at each CreateLookup, not fixed at construction.
 */
#include "host/cmhost/CmContactView.h"

#include "host/ContactId.h"

namespace cmhost {

CmContactView::CmContactView(Session session, std::int64_t view,
                             std::shared_ptr<const std::string> requiredDatabase)
    : m_session(std::move(session)), m_view(view), m_requiredDatabase(std::move(requiredDatabase))
{
}

void CmContactView::CreateLookup(std::string& ids)
{
    m_session.setViewContacts(m_view, host::ContactId::split(ids), *m_requiredDatabase);
}

void CmContactView::SetActiveTab(const std::string& tabName)
{
    m_session.setActiveTab(m_view, tabName);
}

} // namespace cmhost

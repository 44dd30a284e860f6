/*
 * Forwards a contact view's calls to the shared host under the view's number; its contacts and
 * active tab live in the host, so a number the host has dropped makes the call fault.
 */
#include "host/memory/MemoryContactView.h"

#include "host/ContactId.h"

namespace memoryhost {

MemoryContactView::MemoryContactView(std::shared_ptr<MemoryHost> host, std::int64_t view,
                                     std::shared_ptr<const std::string> requiredDatabase)
    : m_host(std::move(host)), m_view(view), m_requiredDatabase(std::move(requiredDatabase))
{
}

void MemoryContactView::CreateLookup(std::string& ids)
{
    m_host->requireDatabase(*m_requiredDatabase);
    m_host->setViewContacts(m_view, host::ContactId::split(ids));
}

void MemoryContactView::SetActiveTab(const std::string& tabName)
{
    m_host->setActiveTab(m_view, tabName);
}

} // namespace memoryhost

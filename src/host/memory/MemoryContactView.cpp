#include "host/memory/MemoryContactView.h"

#include "host/ContactId.h"

namespace memoryhost {

MemoryContactView::MemoryContactView(std::shared_ptr<MemoryHost> host, std::int64_t view)
    : m_host(std::move(host)), m_view(view)
{
}

void MemoryContactView::CreateLookup(std::string& ids)
{
    m_host->setViewContacts(m_view, host::ContactId::split(ids));
}

void MemoryContactView::SetActiveTab(const std::string& tabName)
{
    m_host->setActiveTab(m_view, tabName);
}

} // namespace memoryhost

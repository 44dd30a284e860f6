/*
 * Builds a fresh memory host behind a recording host on each serve(), and lets check(), which the
 * recording host is given as a callback, throw the one failure that failNextCall() armed.
 */
#include "ServedHost.h"

#include "host/Fault.h"
#include "host/memory/MemoryHostConnector.h"

#include <utility>

namespace automationserver {

ServedHost::ServedHost()
{
    serve({});
}

void ServedHost::serve(host::DatabaseContent content)
{
    m_host = std::make_shared<memoryhost::MemoryHost>(std::move(content));
    m_connector = std::make_shared<host::RecordingHost>(
        std::make_shared<memoryhost::MemoryHostConnector>(m_host), m_log,
        [this](const std::string&, const std::string& member) { check(member); });
    m_log->clear();
    m_failure.reset();
    m_salesValueForm = SalesValueForm::AsStored;
}

void ServedHost::failNextCall(std::string member, std::string description)
{
    m_failure = Failure{std::move(member), std::move(description)};
}

void ServedHost::check(const std::string& member)
{
    if (!m_failure || m_failure->member != member)
        return;
    // The description is moved out first, because reset() destroys it; clearing before the throw
    // makes only one call fail.
    const std::string description = std::move(m_failure->description);
    m_failure.reset();
    throw host::Fault(host::Fault::HostCallFailed, description);
}

} // namespace automationserver

/*
 * Makes the in-memory host available to tests that know only the HostUnderTest interface.
 * startHost builds one MemoryHost from the given content; connector() hands out access to it, and
 * shown() copies its state into a Shown for comparison.
 */
#include "HostUnderTest.h"

#include "host/memory/MemoryHost.h"
#include "host/memory/MemoryHostConnector.h"

namespace {

class MemoryHostUnderTest : public HostUnderTest {
public:
    explicit MemoryHostUnderTest(const host::DatabaseContent& content)
        : m_host(std::make_shared<memoryhost::MemoryHost>(content))
    {
    }

    std::shared_ptr<host::HostConnector> connector() override
    {
        // Each call makes a new connector onto the same shared host, so calls made through
        // different connectors end up in one state.
        return std::make_shared<memoryhost::MemoryHostConnector>(m_host);
    }

    Shown shown() override
    {
        const memoryhost::HostState state = m_host->state();
        Shown shown{{}, state.commands, state.currentLookup};
        for (const auto& view : state.views)
            shown.views.push_back({view.type, view.activeTab, view.contacts});
        return shown;
    }

    void setLookup(const Ids& contactIds) override { m_host->setLookup(contactIds); }
    void closeDatabase() override { m_host->close(); }
    void stop() override { m_host->quit(); }

private:
    std::shared_ptr<memoryhost::MemoryHost> m_host;
};

} // namespace

std::unique_ptr<HostUnderTest> startHost(const host::DatabaseContent& content)
{
    return std::make_unique<MemoryHostUnderTest>(content);
}

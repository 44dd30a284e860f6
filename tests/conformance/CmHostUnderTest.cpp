/*
 * Runs the conformance cases against a TestHost held as a member. Calls are handed straight to it,
 * and faultNumber keeps its inherited form, so fault numbers are expected unchanged.
 */
#include "HostUnderTest.h"

#include "TestHost.h"

namespace {

class CmHostUnderTest : public HostUnderTest {
public:
    explicit CmHostUnderTest(const host::DatabaseContent& content)
        : m_host(content)
    {
    }

    std::shared_ptr<host::HostConnector> connector() override { return m_host.connector(); }

    Shown shown() override
    {
        const cmhost::SessionState state = m_host.state();
        // commands and currentLookup are taken over as they are; the views are copied field by
        // field into ShownView.
        Shown shown{{}, state.commands, state.currentLookup};
        for (const auto& view : state.views)
            shown.views.push_back({view.type, view.activeTab, view.contacts});
        return shown;
    }

    void setLookup(const Ids& contactIds) override { m_host.setLookup(contactIds); }
    void closeDatabase() override { m_host.closeDatabase(); }
    void stop() override { m_host.quit(); }

private:
    TestHost m_host;
};

} // namespace

std::unique_ptr<HostUnderTest> startHost(const host::DatabaseContent& content)
{
    return std::make_unique<CmHostUnderTest>(content);
}

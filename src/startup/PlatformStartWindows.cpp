#include "startup/PlatformStart.h"

#include "app/HostIdentifiers.h"
#include "app/HostObjects.h"
#include "host/automation/AutomationHostConnector.h"
#include "host/automation/ComApartment.h"

#include <optional>

namespace startup::platform {

struct HostThread::Apartment {
    std::optional<automation::ComApartment> joined;
};

HostThread::HostThread() : m_apartment(std::make_unique<Apartment>()) {}

// The connector goes before the apartment is left; the host objects have gone with their runs.
HostThread::~HostThread()
{
    app::setHostConnector(nullptr);
}

void HostThread::connect()
{
    if (!m_apartment->joined)
        m_apartment->joined.emplace();
    const app::HostIdentifiers identifiers = app::HostIdentifiers::read();
    app::setHostConnector(std::make_shared<automation::AutomationHostConnector>(
        identifiers.application, identifiers.database, identifiers.notFoundHint()));
}

void letStopRequestsEndHostWaits() {}

// Qt takes the arguments from the system's wide-character command line itself.
QList<QByteArray> nativeArguments(int /*argc*/, char* /*argv*/[], qsizetype /*parsedCount*/)
{
    return {};
}

} // namespace startup::platform

#pragma once

#include "host/ViewCollection.h"
#include "host/cmhost/Session.h"

#include <memory>
#include <string>

namespace cmhost {

// The host's views. Only contact views exist: Create("CV", 1); anything else is fault 440.
class CmViewCollection : public host::ViewCollection {
public:
    // The lookups of the views it creates are for `requiredDatabase` (see
    // Application::RequireDatabase), as it stands when each is asked.
    CmViewCollection(Session session, std::shared_ptr<const std::string> requiredDatabase);

    std::shared_ptr<host::ContactView> Create(const std::string& viewType,
                                              std::int16_t option) override;

private:
    Session m_session;
    std::shared_ptr<const std::string> m_requiredDatabase;
};

} // namespace cmhost

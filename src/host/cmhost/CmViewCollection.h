#pragma once

#include "host/ViewCollection.h"
#include "host/cmhost/Session.h"

namespace cmhost {

// The host's views. Only contact views exist: Create("CV", 1); anything else is fault 440.
class CmViewCollection : public host::ViewCollection {
public:
    explicit CmViewCollection(Session session);

    std::shared_ptr<host::ContactView> Create(const std::string& viewType,
                                              std::int16_t option) override;

private:
    Session m_session;
};

} // namespace cmhost

#pragma once

#include "host/ContactView.h"
#include "host/cmhost/Session.h"

#include <cstdint>
#include <memory>
#include <string>

namespace cmhost {

// One contact view of the host, kept in the session.
class CmContactView : public host::ContactView {
public:
    CmContactView(Session session, std::int64_t view,
                  std::shared_ptr<const std::string> requiredDatabase);

    // Cuts `ids` into 12-character IDs; a length that is not a multiple of 12, an ID that is not a
    // contact of the open database, or an ID given twice is fault 440. The view then shows those
    // contacts in that order, and they become the host's current lookup. `ids` is not changed.
    // With a required database that the host no longer has open it changes nothing.
    void CreateLookup(std::string& ids) override;
    void SetActiveTab(const std::string& tabName) override;

private:
    Session m_session;
    std::int64_t m_view;
    std::shared_ptr<const std::string> m_requiredDatabase;
};

} // namespace cmhost

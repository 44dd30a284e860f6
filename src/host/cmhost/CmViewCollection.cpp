/*
 * Passes a request for a view to the session and wraps the returned view number in a contact view,
 * which also gets the shared required-database string.
 */
#include "host/cmhost/CmViewCollection.h"

#include "host/Fault.h"
#include "host/QuotedText.h"
#include "host/cmhost/CmContactView.h"

namespace cmhost {

CmViewCollection::CmViewCollection(Session session,
                                   std::shared_ptr<const std::string> requiredDatabase)
    : m_session(std::move(session)), m_requiredDatabase(std::move(requiredDatabase))
{
}

std::shared_ptr<host::ContactView> CmViewCollection::Create(const std::string& viewType,
                                                            std::int16_t option)
{
    // Checked before the session is called, so a refused request creates no view there. The match
    // is exact: "cv" or option 0 is refused.
    if (viewType != "CV" || option != 1) {
        throw host::Fault(host::Fault::HostCallFailed,
                          "Cannot create a view of type " + host::quoted(viewType) + " with option " +
                              std::to_string(option) + ": only contact views (\"CV\", 1) exist");
    }
    const std::int64_t view = m_session.createView(viewType);
    return std::make_shared<CmContactView>(m_session, view, m_requiredDatabase);
}

} // namespace cmhost

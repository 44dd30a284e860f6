/*
 * Turns the one supported pair of view type and option into a view of the memory host. Create
 * checks the pair first, then has the host make the view, and wraps the number it gets back in an
 * object that is handed the same host.
 */
#include "host/memory/MemoryViewCollection.h"

#include "host/Fault.h"
#include "host/QuotedText.h"
#include "host/memory/MemoryContactView.h"

namespace memoryhost {

MemoryViewCollection::MemoryViewCollection(std::shared_ptr<MemoryHost> host,
                                           std::shared_ptr<const std::string> requiredDatabase)
    : m_host(std::move(host)), m_requiredDatabase(std::move(requiredDatabase))
{
}

std::shared_ptr<host::ContactView> MemoryViewCollection::Create(const std::string& viewType,
                                                                std::int16_t option)
{
    // Both parts have to match: "CV" with option 2 is refused too, and before the host is asked to
    // create anything.
    if (viewType != "CV" || option != 1) {
        throw host::Fault(host::Fault::HostCallFailed,
                          "Cannot create a view of type " + host::quoted(viewType) + " with option " +
                              std::to_string(option) + ": only contact views (\"CV\", 1) exist");
    }
    const std::int64_t view = m_host->createView(viewType);
    return std::make_shared<MemoryContactView>(m_host, view, m_requiredDatabase);
}

} // namespace memoryhost

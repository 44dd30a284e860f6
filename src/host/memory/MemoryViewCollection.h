#pragma once

#include "host/ViewCollection.h"
#include "host/memory/MemoryHost.h"

namespace memoryhost {

// The host's views. Only contact views exist: Create("CV", 1); anything else is fault 440.
class MemoryViewCollection : public host::ViewCollection {
public:
    explicit MemoryViewCollection(std::shared_ptr<MemoryHost> host);

    std::shared_ptr<host::ContactView> Create(const std::string& viewType,
                                              std::int16_t option) override;

private:
    std::shared_ptr<MemoryHost> m_host;
};

} // namespace memoryhost

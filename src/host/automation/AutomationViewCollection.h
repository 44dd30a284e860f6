/*
 * Presents the host's views object as a collection whose Create returns separately owned contact
 * views.
 */
#pragma once

#include "host/ViewCollection.h"
#include "host/automation/DispatchObject.h"

namespace automation {

// The host application's views collection over automation.
class AutomationViewCollection : public host::ViewCollection {
public:
    explicit AutomationViewCollection(DispatchObject views);

    std::shared_ptr<host::ContactView> Create(const std::string& viewType,
                                              std::int16_t option) override;

private:
    // Views already created hold references of their own and do not need this one.
    DispatchObject m_views;
};

} // namespace automation

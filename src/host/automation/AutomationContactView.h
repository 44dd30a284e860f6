#pragma once

#include "host/ContactView.h"
#include "host/automation/DispatchObject.h"

namespace automation {

// A contact view of the host over automation.
class AutomationContactView : public host::ContactView {
public:
    explicit AutomationContactView(DispatchObject view);

    // The IDs go by reference: whatever the host writes back is the caller's.
    void CreateLookup(std::string& ids) override;
    void SetActiveTab(const std::string& tabName) override;

private:
    DispatchObject m_view;
};

} // namespace automation

/*
 * Opens views through the host's views object and wraps what comes back as a contact view.
 */
#include "host/automation/AutomationViewCollection.h"

#include "host/automation/AutomationContactView.h"
#include "host/automation/VariantConversion.h"

namespace automation {

AutomationViewCollection::AutomationViewCollection(DispatchObject views)
    : m_views(std::move(views))
{
}

std::shared_ptr<host::ContactView> AutomationViewCollection::Create(const std::string& viewType,
                                                                    std::int16_t option)
{
    Variant arguments[] = {textVariant(viewType), int16Variant(option)};
    const Variant view = m_views.invoke("Create", DispatchObject::Method, arguments);
    // The view type is not looked at here: whatever object the host returns for it gets the
    // contact view wrapper.
    return std::make_shared<AutomationContactView>(DispatchObject::fromResult(view));
}

} // namespace automation

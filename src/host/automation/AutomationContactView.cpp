#include "host/automation/AutomationContactView.h"

#include "host/automation/VariantConversion.h"

namespace automation {

AutomationContactView::AutomationContactView(DispatchObject view)
    : m_view(std::move(view))
{
}

void AutomationContactView::CreateLookup(std::string& ids)
{
    // The host may replace the text it was given; the variant frees whichever text it ends with.
    Variant text = textVariant(ids);
    Variant arguments[] = {Variant::byReference(&text.get().bstrVal)};
    m_view.invoke("CreateLookup", DispatchObject::Method, arguments);
    ids = textFromBstr(text.get().bstrVal);
}

void AutomationContactView::SetActiveTab(const std::string& tabName)
{
    Variant arguments[] = {textVariant(tabName)};
    m_view.invoke("SetActiveTab", DispatchObject::Method, arguments);
}

} // namespace automation

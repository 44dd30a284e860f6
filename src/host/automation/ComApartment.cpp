#include "host/automation/ComApartment.h"

#include "host/automation/AutomationFault.h"

#include <objbase.h>

namespace automation {

ComApartment::ComApartment()
{
    const HRESULT outcome = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (outcome == RPC_E_CHANGED_MODE)
        return;
    if (FAILED(outcome))
        throw automationFault(outcome);
    // S_FALSE too: the thread was in this apartment already, and each success needs its own end.
    m_joined = true;
}

ComApartment::~ComApartment()
{
    if (m_joined)
        CoUninitialize();
}

} // namespace automation

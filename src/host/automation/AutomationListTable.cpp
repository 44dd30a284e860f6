/*
 * Adds the scope and record count calls to the shared table cursor.
 */
#include "host/automation/AutomationListTable.h"

namespace automation {

void AutomationListTable::SetScope(std::int16_t& scope)
{
    SHORT passed = scope;
    Variant arguments[] = {Variant::byReference(&passed)};
    table().invoke("SetScope", DispatchObject::Method, arguments);
    // Reached only when invoke does not throw, so a failed call leaves the caller's scope
    // unchanged.
    scope = passed;
}

std::int32_t AutomationListTable::RecordCount()
{
    return int32FromVariant(table().invoke("RecordCount", DispatchObject::Getter).get());
}

} // namespace automation

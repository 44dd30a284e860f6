/*
 * Passes the path of a lookup query to the host's contact table by name.
 */
#include "host/automation/AutomationContactTable.h"

namespace automation {

void AutomationContactTable::LoadLookUpQuery(std::string path)
{
    Variant arguments[] = {textVariant(path)};
    table().invoke("LoadLookUpQuery", DispatchObject::Method, arguments);
}

} // namespace automation

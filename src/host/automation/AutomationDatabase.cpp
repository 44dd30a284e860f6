/*
 * Forwards database calls to the host's automation object and wraps the tables it hands out. Each
 * table getter asks the host again and builds a new wrapper, so two calls give separate wrappers
 * with separate lists of known members.
 */
#include "host/automation/AutomationDatabase.h"

#include "host/automation/AutomationContactTable.h"
#include "host/automation/AutomationListTable.h"
#include "host/automation/AutomationTable.h"
#include "host/automation/VariantConversion.h"

namespace automation {

namespace {

// Table is the automation class to build, which the getters return as its host interface. A result
// that is no object, or is Nothing, throws in fromResult before a wrapper exists.
template <typename Table>
std::shared_ptr<Table> tableFrom(const Variant& result)
{
    return std::make_shared<Table>(DispatchObject::fromResult(result));
}

} // namespace

AutomationDatabase::AutomationDatabase(DispatchObject database)
    : m_database(std::move(database))
{
}

void AutomationDatabase::OpenEx(const std::string& path)
{
    Variant arguments[] = {textVariant(path)};
    m_database.invoke("OpenEx", DispatchObject::Method, arguments);
}

std::shared_ptr<host::DropDownListTable> AutomationDatabase::ListTable()
{
    return tableFrom<AutomationListTable>(m_database.invoke("ListTable", DispatchObject::Getter));
}

std::shared_ptr<host::ContactTable> AutomationDatabase::Contact()
{
    return tableFrom<AutomationContactTable>(m_database.invoke("Contact", DispatchObject::Getter));
}

std::shared_ptr<host::Table> AutomationDatabase::sales()
{
    return tableFrom<AutomationTable>(m_database.invoke("sales", DispatchObject::Getter));
}

void AutomationDatabase::Close()
{
    m_database.invoke("Close", DispatchObject::Method);
}

} // namespace automation

/*
 * Forwards calls on the host application to its automation object by member name. Arguments are
 * packed into variants in the order written, invoke throws the fault of a failed call, and a
 * result is converted or wrapped before it is returned.
 */
#include "host/automation/AutomationApplication.h"

#include "host/automation/AutomationViewCollection.h"
#include "host/automation/VariantConversion.h"

namespace automation {

AutomationApplication::AutomationApplication(DispatchObject application)
    : m_application(std::move(application))
{
}

void AutomationApplication::OpenFile(const std::string& path)
{
    Variant arguments[] = {textVariant(path)};
    m_application.invoke("OpenFile", DispatchObject::Method, arguments);
}

std::shared_ptr<host::ViewCollection> AutomationApplication::Views()
{
    // The variant holds its own reference to the collection; fromResult adds another, so the
    // wrapper outlives this local.
    const Variant views = m_application.invoke("Views", DispatchObject::Getter);
    return std::make_shared<AutomationViewCollection>(DispatchObject::fromResult(views));
}

bool AutomationApplication::IsDBOpen()
{
    return boolFromVariant(m_application.invoke("IsDBOpen", DispatchObject::Getter).get());
}

void AutomationApplication::SaveCurrentLookup(const std::string& path)
{
    Variant arguments[] = {textVariant(path)};
    m_application.invoke("SaveCurrentLookup", DispatchObject::Method, arguments);
}

void AutomationApplication::Command(std::int16_t commandNumber)
{
    Variant arguments[] = {int16Variant(commandNumber)};
    m_application.invoke("Command", DispatchObject::Method, arguments);
}

} // namespace automation

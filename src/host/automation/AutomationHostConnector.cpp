#include "host/automation/AutomationHostConnector.h"

#include "host/Fault.h"
#include "host/automation/AutomationApplication.h"
#include "host/automation/AutomationDatabase.h"
#include "host/automation/Utf16Text.h"

#include <objbase.h>

namespace automation {

namespace {

[[noreturn]] void throwCannotCreate()
{
    throw host::Fault(host::Fault::HostNotRunning, "ActiveX component can't create object");
}

DispatchObject createObject(const std::string& progId)
{
    const std::wstring name = toUtf16(progId);
    CLSID classId{};
    if (FAILED(CLSIDFromProgID(name.c_str(), &classId)))
        throwCannotCreate();
    IDispatch* object = nullptr;
    if (FAILED(CoCreateInstance(classId, nullptr, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER,
                                IID_IDispatch, reinterpret_cast<void**>(&object))) ||
        !object)
        throwCannotCreate();
    return DispatchObject(object);
}

} // namespace

AutomationHostConnector::AutomationHostConnector(std::string applicationProgId,
                                                 std::string databaseProgId)
    : m_applicationProgId(std::move(applicationProgId)),
      m_databaseProgId(std::move(databaseProgId))
{
}

std::shared_ptr<host::Application> AutomationHostConnector::createApplication()
{
    return std::make_shared<AutomationApplication>(createObject(m_applicationProgId));
}

std::shared_ptr<host::Database> AutomationHostConnector::createDatabase()
{
    return std::make_shared<AutomationDatabase>(createObject(m_databaseProgId));
}

} // namespace automation

#include "host/automation/AutomationHostConnector.h"

#include "host/Fault.h"
#include "host/automation/AutomationApplication.h"
#include "host/automation/AutomationDatabase.h"
#include "host/automation/Utf16Text.h"

#include <objbase.h>

namespace automation {

namespace {

DispatchObject createObject(const std::string& progId, const std::string& notFoundHint)
{
    const auto cannotCreate = [&notFoundHint] {
        return host::Fault(host::Fault::HostNotRunning, "ActiveX component can't create object",
                           notFoundHint);
    };
    const std::wstring name = toUtf16(progId);
    CLSID classId{};
    if (FAILED(CLSIDFromProgID(name.c_str(), &classId)))
        throw cannotCreate();
    IDispatch* object = nullptr;
    if (FAILED(CoCreateInstance(classId, nullptr, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER,
                                IID_IDispatch, reinterpret_cast<void**>(&object))) ||
        !object)
        throw cannotCreate();
    return DispatchObject(object);
}

} // namespace

AutomationHostConnector::AutomationHostConnector(std::string applicationProgId,
                                                 std::string databaseProgId,
                                                 std::string notFoundHint)
    : m_applicationProgId(std::move(applicationProgId)),
      m_databaseProgId(std::move(databaseProgId)),
      m_notFoundHint(std::move(notFoundHint))
{
}

std::shared_ptr<host::Application> AutomationHostConnector::createApplication()
{
    return std::make_shared<AutomationApplication>(
        createObject(m_applicationProgId, m_notFoundHint));
}

std::shared_ptr<host::Database> AutomationHostConnector::createDatabase()
{
    return std::make_shared<AutomationDatabase>(createObject(m_databaseProgId, m_notFoundHint));
}

} // namespace automation

/*
 * Creates the host's application and database objects from their programmatic identifiers and
 * wraps them behind the host interfaces. createObject resolves an identifier to a class and starts
 * it, while description looks the same identifiers up in the registry and starts nothing. The two
 * paths share only the stored identifiers, so a description does not depend on an object having
 * been created.
 */
#include "host/automation/AutomationHostConnector.h"

#include "host/Fault.h"
#include "host/automation/AutomationApplication.h"
#include "host/automation/AutomationDatabase.h"
#include "host/automation/Utf16Text.h"

#include <objbase.h>
#include <windows.h>

#include <optional>

namespace automation {

namespace {

// An unregistered identifier and a server that does not start give the same fault with the same
// hint. An identifier that is not valid UTF-8 fails earlier, with the fault of toUtf16.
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
    // Takes over the reference that CoCreateInstance returned, so there is no AddRef here.
    return DispatchObject(object);
}

// The program that COM starts for `progId`, as the class's registration names it; nothing when the
// identifier is not registered or names no program of its own (a class served in process).
std::optional<std::string> registeredServer(const std::string& progId)
{
    CLSID classId{};
    if (FAILED(CLSIDFromProgID(toUtf16(progId).c_str(), &classId)))
        return std::nullopt;
    // A class identifier in braces takes 38 characters and a NUL, so 64 are enough.
    wchar_t classText[64] = {};
    if (StringFromGUID2(classId, classText, 64) == 0)
        return std::nullopt;
    const std::wstring key = std::wstring(L"CLSID\\") + classText + L"\\LocalServer32";
    wchar_t command[2048] = {};
    // Counted in bytes, not characters: 4096 for the 2048 wide characters.
    DWORD size = sizeof command;
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ,
                     nullptr, command, &size) != ERROR_SUCCESS)
        return std::nullopt;
    // A command that is not valid UTF-16 gives nothing here, and so reads as not registered.
    return toUtf8(command);
}

std::string describedProgId(const std::string& progId)
{
    const auto server = registeredServer(progId);
    if (!server)
        return progId + " (not registered as a program of its own)";
    return progId + " (" + *server + ")";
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

std::string AutomationHostConnector::description() const
{
    return "over automation: " + describedProgId(m_applicationProgId) + " and "
           + describedProgId(m_databaseProgId);
}

std::shared_ptr<host::Database> AutomationHostConnector::createDatabase()
{
    return std::make_shared<AutomationDatabase>(createObject(m_databaseProgId, m_notFoundHint));
}

} // namespace automation

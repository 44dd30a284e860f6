/*
 * Runs the COM local server from start to exit. runLocalServer enters the apartment, builds one
 * ServedHost and three class factories that refer to it, offers the factories to COM through
 * ClassRegistrations, and then pumps messages, since calls into a single-threaded apartment arrive
 * as window messages. ServerLifetime ends the loop when the last object goes: its callback revokes
 * the classes and posts the quit message. The locals are declared in order of dependence, so the
 * registrations go before the factories and the apartment goes last.
 */
#include "LocalServer.h"

#include "ClassFactory.h"
#include "ControlObject.h"
#include "HostObjects.h"
#include "ServedHost.h"
#include "ServerClasses.h"
#include "ServerLifetime.h"

#include <windows.h>

#include <array>
#include <cstdio>
#include <string>

namespace automationserver {

namespace {

// What EXCEPINFO names as the source of a failure: the identifier the class is registered under,
// as a host names itself.
std::wstring registeredName(const CLSID& classId, const wchar_t* fallback)
{
    // A class registered without a programmatic identifier makes ProgIDFromCLSID fail, which gives
    // the fallback. On success COM allocated the string, so it is copied and then freed with
    // CoTaskMemFree.
    LPOLESTR name = nullptr;
    if (FAILED(ProgIDFromCLSID(classId, &name)) || !name)
        return fallback;
    std::wstring result = name;
    CoTaskMemFree(name);
    return result;
}

class ApartmentScope {
public:
    ApartmentScope() : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ApartmentScope()
    {
        // Only a successful CoInitializeEx may be balanced by CoUninitialize; S_FALSE, for a
        // thread already initialised, counts as success and needs it too.
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }
    ApartmentScope(const ApartmentScope&) = delete;
    ApartmentScope& operator=(const ApartmentScope&) = delete;
    HRESULT result() const { return m_result; }

private:
    HRESULT m_result;
};

// The class objects as COM knows them; revoked once, when the server stops taking callers.
class ClassRegistrations {
public:
    HRESULT add(const CLSID& classId, ClassFactory& factory)
    {
        DWORD cookie = 0;
        const HRESULT result = CoRegisterClassObject(classId, &factory, CLSCTX_LOCAL_SERVER,
                                                     REGCLS_MULTIPLEUSE, &cookie);
        if (SUCCEEDED(result))
            m_cookies.push_back(cookie);
        return result;
    }
    void revokeAll()
    {
        for (const DWORD cookie : m_cookies)
            CoRevokeClassObject(cookie);
        m_cookies.clear();
    }
    ~ClassRegistrations() { revokeAll(); }

private:
    std::vector<DWORD> m_cookies;
};

} // namespace

int runLocalServer()
{
    const ApartmentScope apartment;
    if (FAILED(apartment.result())) {
        std::fprintf(stderr, "automation-server: COM cannot start (0x%08lX)\n",
                     static_cast<unsigned long>(apartment.result()));
        return 1;
    }
    ServedHost served;
    const ObjectFamily applications{
        registeredName(ApplicationClass, L"Application"),
        [&served](const std::string& line) { served.record(line); },
        {}};
    const ObjectFamily databases{registeredName(DatabaseClass, L"Database"),
                                 applications.record,
                                 [&served] { return served.salesValueForm(); }};
    // The connector is asked for at each creation, not once here, so objects made after
    // ServedHost::serve() come from the new host.
    ClassFactory applicationFactory([&] {
        return applicationObject(served.connector().createApplication(), applications);
    });
    ClassFactory databaseFactory(
        [&] { return databaseObject(served.connector().createDatabase(), databases); });
    ClassFactory controlFactory([&] { return controlObject(served); });

    ClassRegistrations registrations;
    const std::array<std::pair<const CLSID*, ClassFactory*>, 3> classes{{
        {&ControlClass, &controlFactory},
        {&ApplicationClass, &applicationFactory},
        {&DatabaseClass, &databaseFactory},
    }};
    for (const auto& [classId, factory] : classes) {
        const HRESULT result = registrations.add(*classId, *factory);
        // Returning here destroys registrations, which revokes the classes already offered.
        if (FAILED(result)) {
            std::fprintf(stderr, "automation-server: cannot offer a class (0x%08lX)\n",
                         static_cast<unsigned long>(result));
            return 1;
        }
    }
    // No new caller may reach a server that is about to end: the class objects go first.
    ServerLifetime::onLastRelease([&registrations] {
        registrations.revokeAll();
        PostQuitMessage(0);
    });

    ServerLifetime::onEndNow([&registrations] { registrations.revokeAll(); });

    MSG message;
    // WM_QUIT makes GetMessageW return 0 and an error makes it return -1; the loop ends on both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Both callbacks hold a reference to the local registrations, so they are emptied before it is
    // destroyed.
    ServerLifetime::onLastRelease({});
    ServerLifetime::onEndNow({});
    return 0;
}

} // namespace automationserver

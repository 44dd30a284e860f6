#include "LocalServer.h"
#include "Registration.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

// The test automation server: a COM local server that serves an in-memory host to automation
// callers, for tests of the automation backend.
//
//   automation-server /RegServer APPLICATION-PROGID DATABASE-PROGID
//   automation-server /UnregServer
//   automation-server -Embedding          (as COM starts it)

namespace {

std::vector<std::wstring> arguments()
{
    int count = 0;
    LPWSTR* list = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> result;
    for (int i = 1; list && i < count; ++i)
        result.emplace_back(list[i]);
    LocalFree(list);
    return result;
}

bool is(const std::wstring& argument, const wchar_t* option)
{
    // COM and installers write options with either prefix, in any letter case.
    if (argument.size() < 2 || (argument[0] != L'/' && argument[0] != L'-'))
        return false;
    return CompareStringOrdinal(argument.c_str() + 1, -1, option, -1, TRUE) == CSTR_EQUAL;
}

std::wstring executablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            throw std::runtime_error("the server does not know its own path");
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// Registration needs COM for its check; the apartment is the registering thread's only.
class ComScope {
public:
    ComScope() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComScope() { CoUninitialize(); }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
};

int registration(const std::vector<std::wstring>& args)
{
    const ComScope com;
    try {
        if (is(args[0], L"UnregServer")) {
            automationserver::unregisterServer();
            return 0;
        }
        const auto scope = automationserver::registerServer(executablePath(), args[1], args[2]);
        std::printf("%s\n", scope == automationserver::RegistrationScope::CurrentUser
                                ? "registered for the current user"
                                : "registered for the machine (the user's classes are not read)");
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "automation-server: %s\n", error.what());
        return 1;
    }
}

} // namespace

int main()
{
    const std::vector<std::wstring> args = arguments();
    if (args.size() == 1 && is(args[0], L"Embedding"))
        return automationserver::runLocalServer();
    if ((args.size() == 3 && is(args[0], L"RegServer"))
        || (args.size() == 1 && is(args[0], L"UnregServer")))
        return registration(args);
    std::fprintf(stderr, "usage: automation-server /RegServer APPLICATION-PROGID DATABASE-PROGID\n"
                         "       automation-server /UnregServer\n");
    return 2;
}

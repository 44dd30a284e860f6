/*
 * Writes and removes the registry keys by which COM finds the server's classes, under
 * Software\Classes of the user or of the machine. registerServer checks both identifiers, clears
 * earlier keys in both places, writes the user's keys and asks COM to resolve them; if COM does
 * not, it removes them and tries the machine's keys. setDefaultValue, defaultValue and deleteTree
 * do the registry access and take key names relative to Software\Classes. The check in resolves()
 * goes through COM, so the calling thread must have initialised it.
 */
#include "Registration.h"

#include "ServerClasses.h"

#include "host/automation/Utf16Text.h"

#include <objbase.h>
#include <windows.h>

#include <array>
#include <stdexcept>

namespace automationserver {

namespace {

constexpr const wchar_t* UserClasses = L"Software\\Classes";

struct ServerClass {
    const CLSID* id;
    const wchar_t* description;
};

// registerIn pairs these with its progIds by index, so the order here and in registerServer must
// stay application, database, control.
constexpr std::array<ServerClass, 3> Classes{{
    {&ApplicationClass, L"Orvalen automation server: application"},
    {&DatabaseClass, L"Orvalen automation server: database"},
    {&ControlClass, L"Orvalen automation server: control"},
}};

// A registry name or identifier in a message; one that is not valid UTF-16 shows as "?".
std::string readable(const std::wstring& text)
{
    return automation::toUtf8(text).value_or("?");
}

std::wstring classIdText(const CLSID& id)
{
    wchar_t text[40];
    if (StringFromGUID2(id, text, 40) == 0)
        throw std::runtime_error("a class ID has no text form");
    return text;
}

std::wstring classKey(const CLSID& id)
{
    return std::wstring(L"CLSID\\") + classIdText(id);
}

HKEY root(RegistrationScope scope)
{
    return scope == RegistrationScope::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

void setDefaultValue(RegistrationScope scope, const std::wstring& key, const std::wstring& value)
{
    HKEY handle = nullptr;
    const std::wstring path = std::wstring(UserClasses) + L"\\" + key;
    // RegCreateKeyExW opens an existing key or creates it with any missing parents, so callers
    // need not create the CLSID key before its subkeys.
    LONG result = RegCreateKeyExW(root(scope), path.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                  nullptr, &handle, nullptr);
    if (result == ERROR_SUCCESS) {
        // The null name selects the key's default value. The size is in bytes and counts the
        // terminating null: "ab" gives (2 + 1) * 2 = 6.
        result = RegSetValueExW(handle, nullptr, 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(value.c_str()),
                                DWORD((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(handle);
    }
    if (result != ERROR_SUCCESS)
        throw std::runtime_error("cannot write the registry key " + readable(path));
}

std::wstring defaultValue(RegistrationScope scope, const std::wstring& key)
{
    const std::wstring path = std::wstring(UserClasses) + L"\\" + key;
    wchar_t value[256];
    // The size is in bytes, 512 for 256 characters. A missing key, a value of another type or one
    // too long for the buffer gives an empty string.
    DWORD size = sizeof value;
    if (RegGetValueW(root(scope), path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size)
        != ERROR_SUCCESS)
        return {};
    return value;
}

void deleteTree(RegistrationScope scope, const std::wstring& key)
{
    const std::wstring path = std::wstring(UserClasses) + L"\\" + key;
    // A key that is not there counts as removed, so this can run on a registry that never held the
    // classes.
    const LONG result = RegDeleteTreeW(root(scope), path.c_str());
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND)
        throw std::runtime_error("cannot remove the registry key " + readable(path));
}

void unregisterIn(RegistrationScope scope)
{
    for (const ServerClass& serverClass : Classes) {
        const std::wstring key = classKey(*serverClass.id);
        // The identifier goes only while it still names this class.
        const std::wstring progId = defaultValue(scope, key + L"\\ProgID");
        const std::wstring id = classIdText(*serverClass.id);
        // The empty test keeps deleteTree from a path that names Software\Classes itself, the
        // parent of all classes. progId is read before the class's key goes below, because it is
        // stored under that key.
        if (!progId.empty() && defaultValue(scope, progId + L"\\CLSID") == id)
            deleteTree(scope, progId);
        deleteTree(scope, key);
    }
}

void registerIn(RegistrationScope scope, const std::wstring& executable,
                const std::array<std::wstring, 3>& progIds)
{
    for (std::size_t i = 0; i < Classes.size(); ++i) {
        const ServerClass& serverClass = Classes[i];
        const std::wstring key = classKey(*serverClass.id);
        setDefaultValue(scope, key, serverClass.description);
        // The path is quoted because COM uses this value as a command line, where a space in the
        // path could otherwise end the program's name.
        setDefaultValue(scope, key + L"\\LocalServer32", L"\"" + executable + L"\"");
        // The control class has an empty entry and is reached by its class ID alone.
        if (progIds[i].empty())
            continue;
        setDefaultValue(scope, key + L"\\ProgID", progIds[i]);
        setDefaultValue(scope, progIds[i], serverClass.description);
        setDefaultValue(scope, progIds[i] + L"\\CLSID", classIdText(*serverClass.id));
    }
}

// Whether COM finds both classes by their identifiers as registered now.
bool resolves(const std::array<std::wstring, 3>& progIds)
{
    for (std::size_t i = 0; i < Classes.size(); ++i) {
        CLSID found;
        if (!progIds[i].empty()
            && (FAILED(CLSIDFromProgID(progIds[i].c_str(), &found)) || found != *Classes[i].id))
            return false;
    }
    return true;
}

// A programmatic identifier as COM takes it: 1 to 39 characters, no backslash, not beginning with
// a digit; and not one of the class IDs' own texts.
void checkProgId(const std::wstring& progId)
{
    if (progId.empty() || progId.size() > 39 || progId.find(L'\\') != std::wstring::npos
        || (progId[0] >= L'0' && progId[0] <= L'9') || progId[0] == L'{')
        throw std::invalid_argument("not a programmatic identifier: \"" + readable(progId) + "\"");
}

} // namespace

RegistrationScope registerServer(const std::wstring& executable,
                                 const std::wstring& applicationProgId,
                                 const std::wstring& databaseProgId)
{
    checkProgId(applicationProgId);
    checkProgId(databaseProgId);
    // Registry keys ignore case, so "Test.App" and "test.app" would share one key, and the second
    // class's CLSID would overwrite the first's.
    if (CompareStringOrdinal(applicationProgId.c_str(), -1, databaseProgId.c_str(), -1, TRUE)
        == CSTR_EQUAL)
        throw std::invalid_argument("the two programmatic identifiers must differ");
    const std::array<std::wstring, 3> progIds{applicationProgId, databaseProgId, L""};

    unregisterServer();
    registerIn(RegistrationScope::CurrentUser, executable, progIds);
    if (resolves(progIds))
        return RegistrationScope::CurrentUser;
    // The user's keys go first, so that the classes are not left registered in both places.
    unregisterIn(RegistrationScope::CurrentUser);
    registerIn(RegistrationScope::Machine, executable, progIds);
    if (!resolves(progIds))
        throw std::runtime_error("COM does not find the classes that were registered");
    return RegistrationScope::Machine;
}

void unregisterServer()
{
    unregisterIn(RegistrationScope::CurrentUser);
    unregisterIn(RegistrationScope::Machine);
}

} // namespace automationserver

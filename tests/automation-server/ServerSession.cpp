/*
 * Registers a COM automation server for a test program and calls it as a late-bound client does.
 * Registration runs the server executable before and after the tests; in between, createByProgId
 * and createControl have COM create objects in the server's own process and wrap them in
 * DispatchRef. DispatchRef::call looks a name up, invokes it and clears the arguments, and
 * mustCall, object, text and number build on it, adding test expectations. The arguments made here
 * own their text until call clears them, so a text argument serves for one call.
 */
#include "ServerSession.h"

#include "ServerClasses.h"

#include "host/automation/AutomationHostConnector.h"
#include "host/automation/Utf16Text.h"

#include <gtest/gtest.h>

#include <utility>

namespace serverSession {

// Every failure to start the server gives 0xFFFFFFFF, so a caller that compares with 0 sees it as
// a failed run.
DWORD runServer(const std::wstring& arguments)
{
    wchar_t path[MAX_PATH];
    if (GetFullPathNameW(L"automation-server.exe", MAX_PATH, path, nullptr) == 0)
        return ~DWORD(0);
    // The quotes keep a path with spaces together as the program's own first argument.
    std::wstring commandLine = L"\"" + std::wstring(path) + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write to the command line, so it gets the string's own buffer and not a
    // literal.
    if (!CreateProcessW(path, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return ~DWORD(0);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = ~DWORD(0);
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

void Registration::SetUp()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Gives the server both names, as in "/RegServer OrvalenTest.Application
    // OrvalenTest.Database".
    ASSERT_EQ(runServer(std::wstring(L"/RegServer ") + ApplicationProgId + L" " + DatabaseProgId),
              0u);
}

void Registration::TearDown()
{
    EXPECT_EQ(runServer(L"/UnregServer"), 0u);
    CLSID unused;
    // The name must no longer resolve, which shows that the entry is really gone and not just that
    // the server exited with 0.
    EXPECT_TRUE(FAILED(CLSIDFromProgID(ApplicationProgId, &unused)));
    CoUninitialize();
}

} // namespace serverSession

namespace {

// Sets the type tag alone; the caller fills in the matching member, which VT_EMPTY does not need.
VARIANT variantOf(VARTYPE type)
{
    VARIANT value;
    VariantInit(&value);
    V_VT(&value) = type;
    return value;
}

std::wstring fromBstr(BSTR text)
{
    // A null BSTR is a valid empty text, and taking the stored length keeps embedded null
    // characters.
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

} // namespace

VARIANT textArgument(const std::wstring& text)
{
    VARIANT value = variantOf(VT_BSTR);
    V_BSTR(&value) = SysAllocStringLen(text.data(), UINT(text.size()));
    return value;
}

VARIANT int16Argument(short number)
{
    VARIANT value = variantOf(VT_I2);
    V_I2(&value) = number;
    return value;
}

VARIANT int32Argument(long number)
{
    VARIANT value = variantOf(VT_I4);
    V_I4(&value) = number;
    return value;
}

VARIANT doubleArgument(double number)
{
    VARIANT value = variantOf(VT_R8);
    V_R8(&value) = number;
    return value;
}

VARIANT dateArgument(double date)
{
    VARIANT value = variantOf(VT_DATE);
    V_DATE(&value) = date;
    return value;
}

VARIANT emptyArgument()
{
    return variantOf(VT_EMPTY);
}

VARIANT referenceArgument(VARTYPE type, void* target)
{
    // The variant borrows the target: VariantClear frees nothing behind VT_BYREF, so the caller
    // still owns it and must keep it alive during the call.
    VARIANT value = variantOf(VARTYPE(VT_BYREF | type));
    V_BYREF(&value) = target;
    return value;
}

DispatchRef& DispatchRef::operator=(DispatchRef&& other) noexcept
{
    // Without this check a self-move would release the object and lose it.
    if (this != &other) {
        reset();
        m_object = std::exchange(other.m_object, nullptr);
    }
    return *this;
}

void DispatchRef::reset()
{
    if (m_object)
        std::exchange(m_object, nullptr)->Release();
}

void DispatchRef::call(const std::wstring& name, std::vector<VARIANT> arguments,
                       CallOutcome& outcome, WORD flags) const
{
    // IDispatch takes arguments last to first, so ("CV", 1) is sent as {1, "CV"}. The copy is
    // shallow, so just this one of the two vectors is cleared below.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
    outcome.result = m_object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    // When the lookup fails, the outcome carries its error code and the other fields keep their
    // defaults.
    if (SUCCEEDED(outcome.result)) {
        DISPPARAMS parameters{reversed.data(), nullptr, UINT(reversed.size()), 0};
        EXCEPINFO exception{};
        outcome.result = m_object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters,
                                          &outcome.value.value, &exception,
                                          &outcome.argumentError);
        outcome.source = fromBstr(exception.bstrSource);
        outcome.description = fromBstr(exception.bstrDescription);
        // Keeps a null description apart from an empty one, which look the same once copied to a
        // wstring.
        outcome.hasDescription = exception.bstrDescription != nullptr;
        outcome.scode = exception.scode;
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
    }
    // Runs after a failed lookup too, so the arguments are consumed on every path.
    for (VARIANT& argument : reversed)
        VariantClear(&argument);
}

void DispatchRef::mustCall(const std::wstring& name, std::vector<VARIANT> arguments,
                           OwnedVariant* result, WORD flags) const
{
    CallOutcome outcome;
    call(name, std::move(arguments), outcome, flags);
    // Other success codes such as S_FALSE fail here as well. The assertion leaves just this
    // function, so the caller goes on with its result untouched.
    ASSERT_EQ(outcome.result, S_OK) << "calling " << std::string(name.begin(), name.end());
    if (result)
        VariantCopy(&result->value, &outcome.value.value);
}

DispatchRef DispatchRef::object(const std::wstring& name, std::vector<VARIANT> arguments) const
{
    OwnedVariant result;
    mustCall(name, std::move(arguments), &result, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
    EXPECT_EQ(V_VT(&result.value), VT_DISPATCH);
    if (V_VT(&result.value) != VT_DISPATCH || !V_DISPATCH(&result.value))
        return {};
    IDispatch* object = V_DISPATCH(&result.value);
    // The result variant releases its own reference on return, so the returned DispatchRef needs
    // another.
    object->AddRef();
    return DispatchRef(object);
}

std::wstring DispatchRef::text(const std::wstring& name, std::vector<VARIANT> arguments) const
{
    OwnedVariant result;
    mustCall(name, std::move(arguments), &result, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
    EXPECT_EQ(V_VT(&result.value), VT_BSTR);
    return V_VT(&result.value) == VT_BSTR ? fromBstr(V_BSTR(&result.value)) : std::wstring();
}

long DispatchRef::number(const std::wstring& name, std::vector<VARIANT> arguments) const
{
    OwnedVariant result;
    mustCall(name, std::move(arguments), &result, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
    EXPECT_EQ(V_VT(&result.value), VT_I4);
    // Expects exactly VT_I4 without converting: a VT_I2 result fails the test and gives -1.
    return V_VT(&result.value) == VT_I4 ? V_I4(&result.value) : -1;
}

DispatchRef createByProgId(const wchar_t* progId)
{
    CLSID classId;
    if (FAILED(CLSIDFromProgID(progId, &classId)))
        return {};
    IDispatch* object = nullptr;
    CoCreateInstance(classId, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                     reinterpret_cast<void**>(&object));
    // If the creation failed the pointer is still null, and the caller gets an empty DispatchRef
    // to test.
    return DispatchRef(object);
}

DispatchRef createControl()
{
    IDispatch* object = nullptr;
    CoCreateInstance(automationserver::ControlClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                     reinterpret_cast<void**>(&object));
    return DispatchRef(object);
}

namespace serverSession {

std::string utf8(const std::wstring& text)
{
    return automation::toUtf8(text).value_or("<not UTF-16>");
}

VARIANT utf8Argument(const std::string& text)
{
    return textArgument(automation::toUtf16(text));
}

void serveDemo(const DispatchRef& control, const sampledata::SampleParameters& demo)
{
    control.mustCall(L"ServeDemo", {int32Argument(long(demo.contacts)),
                                    int32Argument(long(demo.sales)), int32Argument(long(demo.seed))});
}

std::shared_ptr<host::HostConnector> programConnector()
{
    return std::make_shared<automation::AutomationHostConnector>(utf8(ApplicationProgId),
                                                                 utf8(DatabaseProgId));
}

} // namespace serverSession

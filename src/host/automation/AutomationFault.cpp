/*
 * Turns a failed automation call into the one fault that callers see. automationFault first takes
 * the host's own error and description out of the EXCEPINFO, then picks the kind of fault, and
 * fills a missing description from the system's text or, failing that, from the error number.
 */
#include "host/automation/AutomationFault.h"

#include "host/automation/Utf16Text.h"

#include <oleauto.h>

#include <cstdio>
#include <cwctype>

namespace automation {

namespace {

std::string textOf(BSTR text)
{
    if (!text)
        return {};
    // A malformed description is no reason to lose the fault it describes.
    return toUtf8(std::wstring_view(text, SysStringLen(text))).value_or(std::string());
}

// The host's description, and the error it gives in place of DISP_E_EXCEPTION when it gives one.
// Frees the texts.
std::string takeDescription(EXCEPINFO& exception, HRESULT& result)
{
    // A host may put off writing its texts until they are asked for, so the callback must run
    // before any field is read.
    if (exception.pfnDeferredFillIn) {
        exception.pfnDeferredFillIn(&exception);
        exception.pfnDeferredFillIn = nullptr;
    }
    std::string description = textOf(exception.bstrDescription);
    // A success code here, such as 0 from a host that fills wCode instead, leaves result at
    // DISP_E_EXCEPTION.
    if (FAILED(exception.scode))
        result = exception.scode;
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    exception.bstrSource = exception.bstrDescription = exception.bstrHelpFile = nullptr;
    return description;
}

std::string hexadecimal(HRESULT result)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08lX", static_cast<unsigned long>(result));
    return buffer;
}

} // namespace

std::string systemMessage(HRESULT result)
{
    auto lookUp = [](DWORD code) {
        wchar_t* buffer = nullptr;
        const DWORD length = FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
        std::wstring text(buffer ? buffer : L"", length);
        // When no message is found the buffer stays null, which LocalFree accepts.
        LocalFree(buffer);
        while (!text.empty() && std::iswspace(static_cast<wint_t>(text.back())))
            text.pop_back();
        return text;
    };
    // For example, 0x80070005 is looked up whole first and then, if that gives nothing, as 5.
    std::wstring text = lookUp(static_cast<DWORD>(result));
    // Win32 errors wrapped in an HRESULT are often known only by their own number.
    if (text.empty() && HRESULT_FACILITY(result) == FACILITY_WIN32)
        text = lookUp(static_cast<DWORD>(HRESULT_CODE(result)));
    return toUtf8(text).value_or(std::string());
}

host::Fault automationFault(HRESULT result, EXCEPINFO* exception)
{
    std::string description;
    // This must come before the tests below: a refusal raised as an exception arrives as
    // DISP_E_EXCEPTION, and only the scode taken here turns it into HostRefusedError.
    if (exception && result == DISP_E_EXCEPTION)
        description = takeDescription(*exception, result);
    if (result == DISP_E_UNKNOWNNAME || result == DISP_E_MEMBERNOTFOUND)
        return host::Fault(host::Fault::MemberNotFound,
                           "Object doesn't support this property or method");
    if (description.empty())
        description = systemMessage(result);
    if (description.empty())
        description = "Automation error " + hexadecimal(result);
    if (result == HostRefusedError)
        return host::Fault(host::Fault::Kind::Refused, description);
    return host::Fault(host::Fault::HostCallFailed, description);
}

} // namespace automation

/*
 * Answers automation calls from handlers that a test supplies and keeps a record of what was
 * asked. A caller turns a name into an index through GetIDsOfNames, and Invoke uses that index to
 * find both the member's spelling and its handler, so the three lists that answer fills must keep
 * the same length and order. Callers that go through the backend see ordinary COM results, while
 * the test reads the counts and calls afterwards.
 */
#include "ScriptedDispatch.h"

#include "host/automation/Utf16Text.h"

#include <oleauto.h>

#include <algorithm>
#include <memory>
#include <cwctype>

namespace {

std::string lowerCase(std::wstring_view name)
{
    std::wstring lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return automation::toUtf8(lower).value_or("?");
}

// SysStringLen takes the length from the BSTR itself, so a null BSTR counts as length 0. A kind
// without a case shows its number: a VT_I4 argument reads "kind 3".
std::string inWords(const VARIANT& argument)
{
    switch (argument.vt) {
    case VT_BSTR:
        return automation::toUtf8({argument.bstrVal, SysStringLen(argument.bstrVal)}).value_or("?");
    case VT_BSTR | VT_BYREF:
        return automation::toUtf8({*argument.pbstrVal, SysStringLen(*argument.pbstrVal)})
            .value_or("?");
    case VT_I2:
        return std::to_string(argument.iVal);
    case VT_I2 | VT_BYREF:
        return std::to_string(*argument.piVal);
    default:
        return "kind " + std::to_string(argument.vt);
    }
}

} // namespace

void ScriptedDispatch::answer(const std::string& member, Handler handler)
{
    const std::string matched = lowerCase(automation::toUtf16(member));
    const auto known = std::find(m_matchedNames.begin(), m_matchedNames.end(), matched);
    if (known != m_matchedNames.end()) {
        // Replacing in place keeps the index, so an id that a caller already holds reaches the new
        // handler.
        m_handlers[static_cast<std::size_t>(known - m_matchedNames.begin())] = std::move(handler);
        return;
    }
    m_members.push_back(member);
    m_matchedNames.push_back(matched);
    m_handlers.push_back(std::move(handler));
}

void ScriptedDispatch::answerWithObject(const std::string& member, ScriptedDispatch& object)
{
    answer(member, [&object](std::span<VARIANTARG>, VARIANT* result, EXCEPINFO*) {
        // This reference passes to the caller with the result. The handler holds only the object's
        // address, so the object must outlive the calls.
        object.AddRef();
        result->vt = VT_DISPATCH;
        result->pdispVal = &object;
        return S_OK;
    });
}

void ScriptedDispatch::answerWithValue(const std::string& member, automation::Variant value)
{
    // std::function needs a handler that can be copied, hence the shared pointer. Each call copies
    // the value, so a caller may clear its result.
    auto kept = std::make_shared<automation::Variant>(std::move(value));
    answer(member, [kept](std::span<VARIANTARG>, VARIANT* result, EXCEPINFO*) {
        return VariantCopy(result, &kept->get());
    });
}

int ScriptedDispatch::lookups(const std::string& member) const
{
    const auto found = m_lookups.find(member);
    return found == m_lookups.end() ? 0 : found->second;
}

HRESULT ScriptedDispatch::QueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ScriptedDispatch::AddRef()
{
    return ++m_references;
}

ULONG ScriptedDispatch::Release()
{
    // The count starts at 0, so a test must add the reference that a wrapper will release.
    return --m_references;
}

HRESULT ScriptedDispatch::GetTypeInfoCount(UINT* count)
{
    *count = 0;
    return S_OK;
}

HRESULT ScriptedDispatch::GetTypeInfo(UINT, LCID, ITypeInfo**)
{
    return E_NOTIMPL;
}

HRESULT ScriptedDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (count != 1)
        return E_INVALIDARG;
    const std::string name = automation::toUtf8(names[0]).value_or("?");
    // Counted before the match and under the caller's exact spelling, so unknown names count too.
    ++m_lookups[name];
    const auto found =
        std::find(m_matchedNames.begin(), m_matchedNames.end(), lowerCase(names[0]));
    if (found == m_matchedNames.end()) {
        ids[0] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    ids[0] = static_cast<DISPID>(found - m_matchedNames.begin());
    return S_OK;
}

HRESULT ScriptedDispatch::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                 VARIANT* result, EXCEPINFO* exception, UINT*)
{
    if (id < 0 || static_cast<std::size_t>(id) >= m_members.size())
        return DISP_E_MEMBERNOTFOUND;
    Call call{m_members[static_cast<std::size_t>(id)], flags, {}, {}};
    // COM passes arguments last first: for Create("CV", 1), rgvarg[1] holds "CV" and is recorded
    // first.
    for (UINT i = parameters->cArgs; i-- > 0;) {
        call.kinds.push_back(parameters->rgvarg[i].vt);
        call.values.push_back(inWords(parameters->rgvarg[i]));
    }
    // Recorded before the handler runs, because a handler may change by-reference arguments.
    m_calls.push_back(std::move(call));
    const Handler& handler = m_handlers[static_cast<std::size_t>(id)];
    if (!handler)
        return S_OK;
    return handler({parameters->rgvarg, parameters->cArgs}, result, exception);
}

HRESULT raiseException(EXCEPINFO* exception, const wchar_t* description, HRESULT code)
{
    // The caller that receives DISP_E_EXCEPTION frees these strings.
    exception->bstrSource = SysAllocString(L"Test host");
    exception->bstrDescription = description ? SysAllocString(description) : nullptr;
    exception->scode = code;
    return DISP_E_EXCEPTION;
}

/*
 * Answers late-bound COM calls from a table of members. A caller first turns a name into a DISPID,
 * which is the member's place in the table plus one; Invoke then uses that number to find the
 * member, checks the shape of the call and runs its function. An ArgumentError, host::Fault or
 * standard exception from the member becomes an HRESULT there, since COM callers cannot receive
 * C++ exceptions. The object counts its own references and deletes itself at the last one.
 */
#include "DispatchAdapter.h"

#include "ServerLifetime.h"

#include "host/Fault.h"
#include "host/RecordingHost.h"
#include "host/automation/AutomationFault.h"
#include "host/automation/Utf16Text.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace automationserver {

namespace {

std::string nameForRecord(const wchar_t* name)
{
    const auto utf8 = automation::toUtf8(name ? std::wstring_view(name) : L"");
    return utf8 ? host::RecordingHost::quoted(*utf8) : "(a name that is not valid UTF-16)";
}

BSTR allocated(const std::wstring& text)
{
    // Empty text becomes a null BSTR, which automation reads as an empty string. The caller of
    // this function owns the result.
    return text.empty() ? nullptr : SysAllocStringLen(text.data(), UINT(text.size()));
}

} // namespace

IDispatch* DispatchAdapter::create(ObjectIdentity identity, std::vector<Member> members)
{
    return new DispatchAdapter(std::move(identity), std::move(members));
}

DispatchAdapter::DispatchAdapter(ObjectIdentity identity, std::vector<Member> members)
    : m_identity(std::move(identity)), m_members(std::move(members))
{
    ServerLifetime::objectCreated();
}

DispatchAdapter::~DispatchAdapter()
{
    // The members first: a recorded host object writes its release as it goes.
    m_members.clear();
    // Comes last, so that whatever the members held is gone before this object stops counting
    // towards the server's lifetime.
    ServerLifetime::objectReleased();
}

HRESULT STDMETHODCALLTYPE DispatchAdapter::QueryInterface(REFIID interfaceId, void** object)
{
    if (!object)
        return E_POINTER;
    if (interfaceId == IID_IUnknown || interfaceId == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// Objects live in the server's one single-threaded apartment: every call arrives on its thread.
ULONG STDMETHODCALLTYPE DispatchAdapter::AddRef()
{
    return ++m_references;
}

ULONG STDMETHODCALLTYPE DispatchAdapter::Release()
{
    // The count is kept in a local because m_references no longer exists after the delete.
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT STDMETHODCALLTYPE DispatchAdapter::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DispatchAdapter::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT STDMETHODCALLTYPE DispatchAdapter::GetIDsOfNames(REFIID interfaceId, LPOLESTR* names,
                                                         UINT nameCount, LCID, DISPID* ids)
{
    if (interfaceId != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    if (!names || !ids || nameCount == 0)
        return E_INVALIDARG;
    try {
        // Written before the search, so that a lookup that finds nothing is in the record too.
        record("GetIDsOfNames(" + nameForRecord(names[0]) + ")");
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // No member takes named arguments, so any further name is unknown.
    for (UINT i = 0; i < nameCount; ++i)
        ids[i] = DISPID_UNKNOWN;
    // The member at index 2 gets DISPID 3. Starting at 1 keeps 0 free, which automation reserves
    // for an object's default member.
    for (std::size_t i = 0; i < m_members.size(); ++i) {
        const std::wstring& name = m_members[i].name;
        if (names[0]
            && CompareStringOrdinal(names[0], -1, name.c_str(), int(name.size()), TRUE)
                   == CSTR_EQUAL) {
            ids[0] = DISPID(i + 1);
            // With further names the first ID is still filled in, the others stay DISPID_UNKNOWN,
            // and the call as a whole reports an unknown name.
            return nameCount == 1 ? S_OK : DISP_E_UNKNOWNNAME;
        }
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT STDMETHODCALLTYPE DispatchAdapter::Invoke(DISPID id, REFIID interfaceId, LCID, WORD flags,
                                                  DISPPARAMS* parameters, VARIANT* result,
                                                  EXCEPINFO* exception, UINT* argumentError)
{
    if (interfaceId != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    try {
        // The ID comes from the caller and may be negative, as DISPID_UNKNOWN (-1) is, so the sign
        // is tested before the cast to an unsigned index.
        if (id < 1 || std::size_t(id) > m_members.size()) {
            record("Invoke(" + std::to_string(id) + ")");
            return DISP_E_MEMBERNOTFOUND;
        }
        const Member& member = m_members[std::size_t(id) - 1];
        if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)))
            return DISP_E_MEMBERNOTFOUND;
        if (!parameters)
            return E_INVALIDARG;
        if (parameters->cNamedArgs != 0)
            return DISP_E_NONAMEDARGS;
        if (parameters->cArgs != member.argumentCount)
            return DISP_E_BADPARAMCOUNT;
        InvokeArguments arguments(*parameters);
        // The member writes into a local variant, so the caller's result stays untouched when the
        // call throws.
        Variant value;
        member.call(arguments, value);
        if (result) {
            // The caller's result may be uninitialised memory, so it is initialised rather than
            // cleared. The swap then hands over any string or object and leaves the local variant
            // empty.
            VariantInit(result);
            std::swap(*result, value.get());
        }
        return S_OK;
    } catch (const ArgumentError& error) {
        // Automation wants the index into rgvarg, which runs backwards: of two arguments, a bad
        // first one (position 0) is reported as 1.
        if (argumentError)
            *argumentError = parameters->cArgs - 1 - error.position;
        return error.code;
    } catch (const host::Fault& fault) {
        return raise(exception, fault.number(), fault.description(), fault.kind());
    } catch (const std::bad_alloc&) {
        // Must stand before the std::exception handler, which would otherwise take bad_alloc as
        // well.
        return E_OUTOFMEMORY;
    } catch (const std::exception& error) {
        return raise(exception, host::Fault::HostCallFailed, error.what());
    }
}

void DispatchAdapter::record(const std::string& line) const
{
    if (m_identity.record)
        m_identity.record(m_identity.recordName + "." + line);
}

// Only the low 16 bits of the number reach scode: a Failure with number 5 gives 0x800A0005. The
// two strings pass to the caller, who frees them.
HRESULT DispatchAdapter::raise(EXCEPINFO* exception, long number, const std::string& description,
                               host::Fault::Kind kind) const
{
    if (!exception)
        return DISP_E_EXCEPTION;
    *exception = EXCEPINFO{};
    std::wstring wideDescription;
    // Invoke calls this from inside its own handlers, where a new Fault would no longer be caught,
    // so a description that cannot be converted is replaced here.
    try {
        wideDescription = automation::toUtf16(description);
    } catch (const host::Fault&) {
        wideDescription = L"(a description that is not valid UTF-8)";
    }
    exception->bstrSource = allocated(m_identity.source);
    exception->bstrDescription = allocated(wideDescription);
    // Basic raises its error numbers in the control facility, and an object's own errors as
    // vbObjectError + N; wCode stays 0 when scode is set. Whatever the host refused without a
    // change (a contact it does not have, a database that has gone) is one error of its own.
    exception->scode = kind == host::Fault::Kind::Failure
                           ? MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, number & 0xFFFF)
                           : automation::HostRefusedError;
    return DISP_E_EXCEPTION;
}

} // namespace automationserver

#pragma once

#include "InvokeArguments.h"

#include "host/Fault.h"
#include "host/automation/Variant.h"

#include <windows.h>
#include <oaidl.h>

#include <functional>
#include <string>
#include <vector>

namespace automationserver {

using automation::Variant;

// One member that a late-bound caller reaches by name: how many arguments it takes and what it
// does with them. `call` writes the result, if any, into its variant.
struct Member {
    std::wstring name;
    unsigned argumentCount;
    std::function<void(InvokeArguments&, Variant& result)> call;
};

// What an object tells about itself in the call record and in a failure.
struct ObjectIdentity {
    std::string recordName; // as the call record names the object: "Application", "Table", ...
    std::wstring source;    // EXCEPINFO's source: the programmatic identifier of the object's class
    // Where GetIDsOfNames and unknown members are written down; nothing for an unrecorded object.
    std::function<void(const std::string& line)> record;
};

// An IDispatch over a table of members, written by hand instead of from a type library, since a
// late-bound caller needs no more:
//   - GetIDsOfNames finds a member by name, ignoring case as automation does; an unknown name is
//     DISP_E_UNKNOWNNAME. Every lookup is written to the call record.
//   - Invoke takes a method call or a property get alike (a Basic caller may use either for a
//     getter), no named arguments, exactly the member's argument count.
//   - A host::Fault becomes DISP_E_EXCEPTION with EXCEPINFO (source, the fault's description, an
//     scode that carries the fault's number), as a host written in Basic raises it; a refusal
//     that changed nothing carries automation::HostRefusedError.
// Every object holds the server process alive until its last reference goes.
class DispatchAdapter final : public IDispatch {
public:
    // A new object with one reference, which the caller hands out.
    static IDispatch* create(ObjectIdentity identity, std::vector<Member> members);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID interfaceId, LPOLESTR* names, UINT nameCount,
                                            LCID locale, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID interfaceId, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argumentError) override;

private:
    DispatchAdapter(ObjectIdentity identity, std::vector<Member> members);
    ~DispatchAdapter();

    void record(const std::string& line) const;
    HRESULT raise(EXCEPINFO* exception, long number, const std::string& description,
                  host::Fault::Kind kind = host::Fault::Kind::Failure) const;

    ObjectIdentity m_identity;
    std::vector<Member> m_members; // DISPID n is m_members[n - 1]
    ULONG m_references = 1;
};

} // namespace automationserver

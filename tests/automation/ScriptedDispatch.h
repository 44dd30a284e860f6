#pragma once

#include "host/automation/Variant.h"

#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

// An automation object of the test's own, in process: it answers the member names it was given
// (case-insensitively, as COM does), records every lookup and call, and counts its references
// without ever deleting itself, so a test can see that each reference it handed out came back.
class ScriptedDispatch : public IDispatch {
public:
    // One call as the object received it: the arguments in their written order, each as its kind
    // and its value in words (a reference shows the value it points to).
    struct Call {
        std::string member;
        WORD flags = 0;
        std::vector<VARTYPE> kinds;
        std::vector<std::string> values;
        friend bool operator==(const Call&, const Call&) = default;
    };

    // Answers one call: the arguments last first, as Invoke has them.
    using Handler =
        std::function<HRESULT(std::span<VARIANTARG> argumentsLastFirst, VARIANT* result,
                              EXCEPINFO* exception)>;

    // A member that succeeds and gives nothing unless a handler says otherwise; a member answered
    // before is answered by the new handler from now on.
    void answer(const std::string& member, Handler handler = {});
    // A member whose result is `object`, with a reference of its own.
    void answerWithObject(const std::string& member, ScriptedDispatch& object);
    // A member whose result is a copy of `result`.
    void answerWithValue(const std::string& member, automation::Variant result);

    ULONG references() const { return m_references; }
    const std::vector<Call>& calls() const { return m_calls; }
    // How often GetIDsOfNames was asked for `member`.
    int lookups(const std::string& member) const;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentInError) override;

private:
    ULONG m_references = 0;
    std::vector<std::string> m_members;      // the DISPID is the index
    std::vector<std::string> m_matchedNames; // the same in lower case
    std::vector<Handler> m_handlers;
    std::map<std::string, int> m_lookups;
    std::vector<Call> m_calls;
};

// Fills `exception` as a host reports a failed call and returns DISP_E_EXCEPTION.
HRESULT raiseException(EXCEPINFO* exception, const wchar_t* description, HRESULT code);

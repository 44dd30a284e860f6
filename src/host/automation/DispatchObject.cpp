/*
 * Calls members of an automation object by name and owns one reference to it. invoke turns the
 * name into a DISPID, from the list of known ones or by asking the object, passes the arguments on
 * in reverse, and returns the result or throws the fault. Moving hands over both the reference and
 * the known DISPIDs; the object moved from is left null and must not be invoked.
 */
#include "host/automation/DispatchObject.h"

#include "host/Fault.h"
#include "host/automation/AutomationFault.h"
#include "host/automation/Utf16Text.h"

#include <algorithm>

namespace automation {

DispatchObject::DispatchObject(IDispatch* adopted) noexcept
    : m_dispatch(adopted)
{
}

DispatchObject DispatchObject::fromResult(const Variant& result)
{
    if (result.type() != VT_DISPATCH)
        throw host::Fault(host::Fault::TypeMismatch, "Type mismatch");
    IDispatch* object = result.get().pdispVal;
    if (!object) {
        throw host::Fault(host::Fault::ObjectNotSet,
                          "Object variable or With block variable not set");
    }
    // The result variant keeps its own reference and gives it up when cleared, so this object
    // needs another.
    object->AddRef();
    return DispatchObject(object);
}

DispatchObject::~DispatchObject()
{
    release();
}

DispatchObject::DispatchObject(DispatchObject&& other) noexcept
    : m_dispatch(std::exchange(other.m_dispatch, nullptr)),
      m_dispatchIds(std::move(other.m_dispatchIds))
{
}

DispatchObject& DispatchObject::operator=(DispatchObject&& other) noexcept
{
    // Without this test, a move onto itself would release the reference and leave the object null.
    if (this != &other) {
        release();
        m_dispatch = std::exchange(other.m_dispatch, nullptr);
        m_dispatchIds = std::move(other.m_dispatchIds);
    }
    return *this;
}

void DispatchObject::release() noexcept
{
    // The pointer is null before Release runs, so a second call does nothing.
    if (m_dispatch)
        std::exchange(m_dispatch, nullptr)->Release();
}

Variant DispatchObject::invoke(std::string_view member, WORD flags, std::span<Variant> arguments)
{
    const DISPID id = dispatchId(member);
    // Invoke takes the arguments last first. The copies share what the caller's variants hold and
    // are never cleared: the caller's variants still own it.
    std::vector<VARIANTARG> reversed;
    // For Create("CV", 1) the list becomes 1, "CV".
    reversed.reserve(arguments.size());
    for (auto argument = arguments.rbegin(); argument != arguments.rend(); ++argument)
        reversed.push_back(argument->get());
    DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    Variant result;
    EXCEPINFO exception{};
    UINT argumentInError = 0;
    const HRESULT outcome =
        m_dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, result.receive(),
                           &exception, &argumentInError);
    if (FAILED(outcome))
        throw automationFault(outcome, &exception);
    return result;
}

DISPID DispatchObject::dispatchId(std::string_view member)
{
    const auto known = std::find_if(m_dispatchIds.begin(), m_dispatchIds.end(),
                                    [member](const auto& entry) { return entry.first == member; });
    if (known != m_dispatchIds.end())
        return known->second;
    std::wstring name = toUtf16(member);
    LPOLESTR names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT outcome =
        m_dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    // A failed lookup is not remembered, so the next call asks the object again.
    if (FAILED(outcome))
        throw automationFault(outcome);
    m_dispatchIds.emplace_back(member, id);
    return id;
}

} // namespace automation

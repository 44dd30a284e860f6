#pragma once

#include "host/automation/Variant.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace automation {

// One automation object reached by member name (late binding). It holds one reference to the
// object's IDispatch and releases it exactly once. Each member name is looked up (GetIDsOfNames)
// the first time it is called and never again on this object, so a scan calls Invoke only.
class DispatchObject {
public:
    // How a member is called: a method, or a property read as a late-bound Basic client reads it
    // (it does not know which of the two the member is).
    static constexpr WORD Method = DISPATCH_METHOD;
    static constexpr WORD Getter = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

    // Takes over the caller's reference to `adopted`, which must not be null.
    explicit DispatchObject(IDispatch* adopted) noexcept;
    // The object that a call gave as its result, with a reference of its own. A result that is no
    // object is a type mismatch; no object at all (Nothing) is fault 91.
    static DispatchObject fromResult(const Variant& result);
    ~DispatchObject();

    DispatchObject(DispatchObject&& other) noexcept;
    DispatchObject& operator=(DispatchObject&& other) noexcept;
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;

    // Calls `member` with `arguments` in their written order; an argument passed by reference
    // (Variant::byReference) holds what the object wrote back. A failed call throws its fault
    // (automationFault).
    Variant invoke(std::string_view member, WORD flags, std::span<Variant> arguments = {});

private:
    DISPID dispatchId(std::string_view member);
    void release() noexcept;

    IDispatch* m_dispatch = nullptr;
    // Few members per object: a short list searched in order beats a hash table here.
    std::vector<std::pair<std::string, DISPID>> m_dispatchIds;
};

} // namespace automation

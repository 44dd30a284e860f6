#pragma once

// windows.h first: the automation headers build on its types.
#include <windows.h>

#include <oleauto.h>

namespace automation {

// One automation VARIANT that this program owns: cleared exactly once (its text freed, its object
// released), movable, not copyable.
class Variant {
public:
    Variant() noexcept;
    // Takes over `owned`: the caller must not clear it.
    explicit Variant(const VARIANT& owned) noexcept;
    ~Variant();

    Variant(Variant&& other) noexcept;
    Variant& operator=(Variant&& other) noexcept;
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    // An argument passed by reference: the callee reads and may replace the caller's value in
    // place, so the caller sees what it wrote there. The value stays the caller's to free.
    static Variant byReference(BSTR* text) noexcept;
    static Variant byReference(SHORT* number) noexcept;

    VARTYPE type() const noexcept { return m_variant.vt; }
    const VARIANT& get() const noexcept { return m_variant; }
    VARIANT& get() noexcept { return m_variant; }
    // Empties the variant and hands it out to be filled, as a call's result.
    VARIANT* receive() noexcept;

private:
    VARIANT m_variant;
};

} // namespace automation

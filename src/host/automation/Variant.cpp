/*
 * Ties a VARIANT's lifetime to a C++ object: the destructor, move assignment and receive clear
 * whatever it held. Moves copy the raw struct and then reinitialise the source, so that exactly
 * one of the two still owns the content.
 */
#include "host/automation/Variant.h"

namespace automation {

Variant::Variant() noexcept
{
    VariantInit(&m_variant);
}

Variant::Variant(const VARIANT& owned) noexcept
    : m_variant(owned)
{
}

Variant::~Variant()
{
    VariantClear(&m_variant);
}

Variant::Variant(Variant&& other) noexcept
    : m_variant(other.m_variant)
{
    VariantInit(&other.m_variant);
}

Variant& Variant::operator=(Variant&& other) noexcept
{
    if (this != &other) {
        VariantClear(&m_variant);
        m_variant = other.m_variant;
        VariantInit(&other.m_variant);
    }
    return *this;
}

Variant Variant::byReference(BSTR* text) noexcept
{
    Variant reference;
    reference.m_variant.vt = VT_BYREF | VT_BSTR;
    reference.m_variant.pbstrVal = text;
    return reference;
}

Variant Variant::byReference(SHORT* number) noexcept
{
    Variant reference;
    reference.m_variant.vt = VT_BYREF | VT_I2;
    reference.m_variant.piVal = number;
    return reference;
}

VARIANT* Variant::receive() noexcept
{
    // The old value is freed first, since a callee that fills a result overwrites it without
    // clearing.
    VariantClear(&m_variant);
    return &m_variant;
}

} // namespace automation

/*
 * Reads the arguments of one automation call and writes changed values back to those passed by
 * reference. Apart from isMissing, the getters go through converted, which looks through the
 * reference and converts a copy; a failure leaves as an ArgumentError with the caller's position,
 * which Invoke turns into its return code. The setters go through writeBack, which converts the
 * other way, to the type behind the reference. The object only refers to the DISPPARAMS, so it
 * must not outlive the call.
 */
#include "InvokeArguments.h"

#include "host/automation/Utf16Text.h"
#include "host/automation/Variant.h"
#include "host/automation/VariantConversion.h"

#include <oleauto.h>

#include <string_view>
#include <utility>

namespace automationserver {

using automation::Variant;

namespace {

// Number and date conversions never depend on the user's regional settings.
constexpr LCID ConversionLocale = LOCALE_INVARIANT;

bool isNumeric(VARTYPE type)
{
    switch (type) {
    case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_UI1: case VT_UI2: case VT_UI4:
    case VT_UI8: case VT_INT: case VT_UINT: case VT_R4: case VT_R8: case VT_CY: case VT_DECIMAL:
        return true;
    default:
        return false;
    }
}

} // namespace

InvokeArguments::InvokeArguments(DISPPARAMS& parameters) : m_parameters(parameters) {}

VARIANT& InvokeArguments::at(unsigned position) const
{
    // With three arguments, position 0 is rgvarg[2] and position 2 is rgvarg[0]. The position must
    // be below cArgs, which holds because Invoke compares the count with the member's before it
    // runs the member.
    return m_parameters.rgvarg[m_parameters.cArgs - 1 - position];
}

VARIANT InvokeArguments::converted(unsigned position, VARTYPE type) const
{
    // VariantCopyInd follows a reference and copies what it finds, so the conversion never alters
    // the caller's own value.
    Variant original;
    if (FAILED(VariantCopyInd(&original.get(), &at(position))))
        throw ArgumentError{DISP_E_TYPEMISMATCH, position};
    Variant result;
    const HRESULT changed =
        VariantChangeTypeEx(&result.get(), &original.get(), ConversionLocale, 0, type);
    // Overflow keeps its own code: 70000 as a 16-bit integer ends here, while other failures
    // become a type mismatch.
    if (changed == DISP_E_OVERFLOW)
        throw ArgumentError{DISP_E_OVERFLOW, position};
    if (FAILED(changed))
        throw ArgumentError{DISP_E_TYPEMISMATCH, position};
    // A number converts to a whole number only when nothing is lost: 1.5 is no 16-bit integer.
    const VARTYPE from = original.type();
    // The number is converted back and compared: 1.5 becomes 2, returns as 2.0 and is refused,
    // while 3.0 returns unchanged and passes.
    if (type != VT_BSTR && from != type && isNumeric(from) && isNumeric(type)) {
        Variant back;
        if (FAILED(VariantChangeTypeEx(&back.get(), &result.get(), ConversionLocale, 0, from))
            || VarCmp(&back.get(), &original.get(), ConversionLocale, 0) != VARCMP_EQ)
            throw ArgumentError{DISP_E_TYPEMISMATCH, position};
    }
    VARIANT taken;
    VariantInit(&taken);
    // Leaves the local variant empty, so it does not free a string that now belongs to the caller.
    // The getters wrap what they receive in a Variant for that reason.
    std::swap(taken, result.get());
    return taken;
}

std::string InvokeArguments::text(unsigned position) const
{
    Variant value(converted(position, VT_BSTR));
    const BSTR text = V_BSTR(&value.get());
    // The length comes from the BSTR itself, so embedded null characters survive and a null BSTR
    // counts as empty text.
    const auto utf8 = automation::toUtf8(std::wstring_view(text, SysStringLen(text)));
    if (!utf8)
        throw ArgumentError{DISP_E_TYPEMISMATCH, position};
    return *utf8;
}

std::int16_t InvokeArguments::int16(unsigned position) const
{
    Variant value(converted(position, VT_I2));
    return V_I2(&value.get());
}

std::int32_t InvokeArguments::int32(unsigned position) const
{
    Variant value(converted(position, VT_I4));
    return V_I4(&value.get());
}

bool InvokeArguments::isMissing(unsigned position) const
{
    Variant value;
    if (FAILED(VariantCopyInd(&value.get(), &at(position))))
        throw ArgumentError{DISP_E_TYPEMISMATCH, position};
    // True for an empty or null value, also when it sits behind a reference.
    return value.type() == VT_EMPTY || value.type() == VT_NULL;
}

double InvokeArguments::number(unsigned position) const
{
    Variant value(converted(position, VT_R8));
    return V_R8(&value.get());
}

host::LocalDateTime InvokeArguments::date(unsigned position) const
{
    Variant value(converted(position, VT_DATE));
    return automation::valueFromVariant(value.get()).date();
}

void InvokeArguments::setText(unsigned position, const std::string& value)
{
    Variant text = automation::textVariant(value);
    writeBack(position, text.get());
}

void InvokeArguments::setInt16(unsigned position, std::int16_t value)
{
    Variant number = automation::int16Variant(value);
    writeBack(position, number.get());
}

void InvokeArguments::writeBack(unsigned position, VARIANT& value)
{
    VARIANT& argument = at(position);
    // An argument passed by value has no storage of the caller's to write to, which is no error.
    if (!(V_VT(&argument) & VT_BYREF))
        return;
    const VARTYPE target = VARTYPE(V_VT(&argument) & ~VT_BYREF);
    if (target == VT_VARIANT) {
        // A referenced variant can hold any type, so it takes the value unconverted; VariantCopy
        // frees its old content first.
        VARIANT* inner = V_VARIANTREF(&argument);
        if (FAILED(VariantCopy(inner, &value)))
            throw std::bad_alloc();
        return;
    }
    // Converted into a local first, so a failure leaves the caller's variable as it was.
    Variant stored;
    if (FAILED(VariantChangeTypeEx(&stored.get(), &value, ConversionLocale, 0, target)))
        throw ArgumentError{DISP_E_TYPEMISMATCH, position};
    switch (target) {
    case VT_BSTR:
        // The old string is freed before its pointer is overwritten. The local variant must then
        // be marked empty, or the new string would be freed twice.
        SysFreeString(*V_BSTRREF(&argument));
        *V_BSTRREF(&argument) = V_BSTR(&stored.get());
        V_VT(&stored.get()) = VT_EMPTY; // now the caller's
        return;
    case VT_I2: *V_I2REF(&argument) = V_I2(&stored.get()); return;
    case VT_I4: *V_I4REF(&argument) = V_I4(&stored.get()); return;
    case VT_R4: *V_R4REF(&argument) = V_R4(&stored.get()); return;
    case VT_R8: *V_R8REF(&argument) = V_R8(&stored.get()); return;
    case VT_CY: *V_CYREF(&argument) = V_CY(&stored.get()); return;
    case VT_DECIMAL:
        *V_DECIMALREF(&argument) = V_DECIMAL(&stored.get());
        V_DECIMALREF(&argument)->wReserved = 0; // the variant's kind shares its place
        return;
    default:
        // A reference of a kind that no member here writes back (an object, an array).
        throw ArgumentError{DISP_E_TYPEMISMATCH, position};
    }
}

} // namespace automationserver

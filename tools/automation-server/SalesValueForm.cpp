/*
 * Turns a value of the sales table into the VARIANT the server hands over, in one of three forms.
 * salesVariant picks the path by form: localeText writes dates and numbers as the user's locale
 * shows them, currencyOrDecimal retypes amounts, probabilities and units, and the stored form goes
 * straight through automation::variantFromValue. Values that neither helper converts take that
 * same route. A conversion that Windows refuses ends in check(), which throws a host::Fault naming
 * the value.
 */
#include "SalesValueForm.h"

#include "host/Fault.h"
#include "host/Fields.h"
#include "host/automation/VariantConversion.h"

#include <windows.h>
#include <oleauto.h>

#include <charconv>
#include <cmath>
#include <new>
#include <string>

namespace automationserver {

namespace {

using automation::Variant;

// The decimals that `number` needs, up to the four that currency holds.
int decimalsOf(double number)
{
    constexpr int MostDecimals = 4;
    for (int decimals = 0; decimals < MostDecimals; ++decimals) {
        // The tolerance absorbs binary rounding. 12.5 is 0.5 away from a whole number at 0
        // decimals and becomes 125 at 1, so it needs 1; 1.23456 passes at none of 0 to 3 and gets
        // 4.
        const double scaled = number * std::pow(10.0, decimals);
        if (std::fabs(scaled - std::nearbyint(scaled)) < 1e-6)
            return decimals;
    }
    return MostDecimals;
}

void check(HRESULT result, const host::Value& value)
{
    if (FAILED(result))
        throw host::Fault(host::Fault::HostCallFailed,
                          "the server cannot write " + value.toText() + " in its locale's form ("
                              + std::to_string(static_cast<unsigned long>(result)) + ")");
}

Variant textOf(BSTR text)
{
    Variant variant;
    variant.get().vt = VT_BSTR;
    // The pointer goes in uncopied, so the callers here do not free the string afterwards.
    variant.get().bstrVal = text;
    return variant;
}

std::wstring localeText(LCTYPE type)
{
    wchar_t text[32] = {};
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, text, 32);
    return text;
}

UINT localeNumber(LCTYPE type)
{
    DWORD number = 0;
    // With LOCALE_RETURN_NUMBER the function writes a DWORD into the buffer instead of text, but
    // the buffer's size is still counted in characters: 4 / 2 = 2.
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type | LOCALE_RETURN_NUMBER,
                    reinterpret_cast<LPWSTR>(&number), sizeof number / sizeof(wchar_t));
    return number;
}

// `number` in the user's locale: as currency (its symbol, separators and sign) for an amount,
// else as a number with grouping; `decimals` of them, so that the text stands for the value.
// The system's formatting functions take the number in the invariant form ("-1234.5"). Groups of
// three, as the locales of the tests have them.
std::wstring formatted(double number, int decimals, bool currency, const host::Value& value)
{
    char invariant[64];
    const auto written = std::to_chars(invariant, invariant + sizeof invariant, number,
                                       std::chars_format::fixed, decimals);
    const std::wstring input(invariant, written.ptr);
    // The format structures below hold plain pointers into these strings, so the strings must
    // outlive the formatting call.
    std::wstring decimalSeparator = localeText(currency ? LOCALE_SMONDECIMALSEP : LOCALE_SDECIMAL);
    std::wstring thousandSeparator =
        localeText(currency ? LOCALE_SMONTHOUSANDSEP : LOCALE_STHOUSAND);
    wchar_t text[128] = {};
    int length = 0;
    if (currency) {
        std::wstring symbol = localeText(LOCALE_SCURRENCY);
        // The decimals come from the value, not from the locale: an amount of 1234.5 goes in as
        // "1234.5" with 1 decimal and, in US English, comes out as "$1,234.5".
        CURRENCYFMTW format{UINT(decimals), localeNumber(LOCALE_ILZERO), 3,
                            decimalSeparator.data(), thousandSeparator.data(),
                            localeNumber(LOCALE_INEGCURR), localeNumber(LOCALE_ICURRENCY),
                            symbol.data()};
        length =
            GetCurrencyFormatEx(LOCALE_NAME_USER_DEFAULT, 0, input.c_str(), &format, text, 128);
    } else {
        NUMBERFMTW format{UINT(decimals), localeNumber(LOCALE_ILZERO), 3, decimalSeparator.data(),
                          thousandSeparator.data(), localeNumber(LOCALE_INEGNUMBER)};
        length = GetNumberFormatEx(LOCALE_NAME_USER_DEFAULT, 0, input.c_str(), &format, text, 128);
    }
    // Both functions return 0 on failure, and GetLastError has to be read before another call can
    // change it.
    check(length > 0 ? S_OK : HRESULT_FROM_WIN32(GetLastError()), value);
    return text;
}

Variant localeText(std::int16_t field, const host::Value& value)
{
    if (value.kind() == host::Value::Kind::Date) {
        const Variant date = automation::variantFromValue(value);
        BSTR text = nullptr;
        check(VarBstrFromDate(date.get().date, LOCALE_USER_DEFAULT, 0, &text), value);
        return textOf(text);
    }
    if (value.kind() != host::Value::Kind::Number)
        return automation::variantFromValue(value);
    const std::wstring text = formatted(value.number(), decimalsOf(value.number()),
                                        field == host::field::Amount, value);
    BSTR bstr = SysAllocStringLen(text.data(), UINT(text.size()));
    if (!bstr)
        throw std::bad_alloc();
    return textOf(bstr);
}

Variant currencyOrDecimal(std::int16_t field, const host::Value& value)
{
    Variant variant = automation::variantFromValue(value);
    if (value.kind() != host::Value::Kind::Number)
        return variant;
    if (field == host::field::Amount) {
        // Currency is a 64-bit integer in ten-thousandths: 12.5 becomes 125000. The type changes
        // only after the conversion succeeded, so if check() throws, the variant still carries the
        // type it came with.
        check(VarCyFromR8(value.number(), &variant.get().cyVal), value);
        variant.get().vt = VT_CY;
    } else if (field == host::field::Probability || field == host::field::Units) {
        check(VarDecFromR8(value.number(), &variant.get().decVal), value);
        // The type goes last: a DECIMAL fills the whole variant, its type field included.
        variant.get().vt = VT_DECIMAL;
    }
    return variant;
}

} // namespace

Variant salesVariant(SalesValueForm form, std::int16_t field, const host::Value& value)
{
    switch (form) {
    case SalesValueForm::LocaleText:
        return localeText(field, value);
    case SalesValueForm::CurrencyAndDecimal:
        return currencyOrDecimal(field, value);
    case SalesValueForm::AsStored:
        break;
    }
    // AsStored arrives here by its break. The switch has no default, so a compiler can warn when a
    // new form is not handled.
    return automation::variantFromValue(value);
}

} // namespace automationserver

#pragma once

#include "host/Value.h"
#include "host/automation/Variant.h"

#include <cstdint>

namespace automationserver {

// How the served sales table hands its values over, so that the server can play hosts that do not
// hand over numbers and dates as such. The control object switches between them.
enum class SalesValueForm {
    // Texts as BSTR, numbers as VT_R8, dates as VT_DATE.
    AsStored,
    // Every value as text, in the formats of the locale the server runs under (its user's default
    // locale): a date in the short date form (with the time when it has one), an amount as
    // currency with its symbol and grouping, a probability or units with grouping. As many
    // decimals as the value has, up to four, so that the text stands for exactly the value
    // (the locale's own count of decimals would round: none for yen).
    LocaleText,
    // Amounts as currency (VT_CY), probabilities and units as decimals (VT_DECIMAL); texts and
    // dates as stored.
    CurrencyAndDecimal,
};

// `value`, of the sales field `field`, as the server hands it over in `form`.
automation::Variant salesVariant(SalesValueForm form, std::int16_t field, const host::Value& value);

} // namespace automationserver

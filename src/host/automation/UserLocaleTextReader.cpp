#include "host/automation/UserLocaleTextReader.h"

#include "host/Fault.h"
#include "host/automation/Utf16Text.h"
#include "host/automation/VariantConversion.h"

#include <windows.h>
#include <oleauto.h>

#include <string>

namespace automation {

namespace {

// The text as the conversions take it: UTF-16 ended by a NUL. A text with a NUL of its own, or
// one that is not valid UTF-8, is no number and no date.
std::optional<std::wstring> conversionText(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos)
        return std::nullopt;
    try {
        return toUtf16(text);
    } catch (const host::Fault&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<double> UserLocaleTextReader::number(std::string_view text) const
{
    // The conversions take a text they do not change, declared without const.
    auto utf16 = conversionText(text);
    double number = 0;
    if (!utf16 || FAILED(VarR8FromStr(utf16->data(), LOCALE_USER_DEFAULT, 0, &number)))
        return std::nullopt;
    return number;
}

std::optional<host::LocalDateTime> UserLocaleTextReader::date(std::string_view text) const
{
    auto utf16 = conversionText(text);
    DATE date = 0;
    if (!utf16 || FAILED(VarDateFromStr(utf16->data(), LOCALE_USER_DEFAULT, 0, &date)))
        return std::nullopt;
    try {
        return dateFromAutomation(date);
    } catch (const host::Fault&) {
        return std::nullopt; // a date beyond the years that the program reads
    }
}

const UserLocaleTextReader& UserLocaleTextReader::instance()
{
    static const UserLocaleTextReader reader;
    return reader;
}

} // namespace automation

#include "CaseName.h"
#include "SampleConditions.h"
#include "SampleData.h"
#include "ServerSession.h"

#include "conditions/ContactsMeetingConditions.h"
#include "host/Fields.h"
#include "host/automation/UserLocaleTextReader.h"
#include "host/memory/MemoryHost.h"
#include "host/memory/MemoryHostConnector.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A host that hands its sales fields over as text in the user's formats, or its numbers as
// currency and decimals, finds the contacts that the same data finds in process, read as the
// user's Windows reads them. The program runs under the locale its command line names
// (--locale=de-DE), set as a user sets it: the test first checks that it is the user's default
// locale of the process, without which it would prove nothing.

namespace {

using conditions::ConditionSet;

std::string g_locale;

const auto* const registration =
    testing::AddGlobalTestEnvironment(new serverSession::Registration);

// Small: under Wine every field read crosses into the server.
const sampledata::SampleParameters Demo{60, 250, 11};

std::string userLocale()
{
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) == 0)
        return {};
    return serverSession::utf8(name);
}

TEST(UserLocale, IsTheOneTheTestRunsUnder)
{
    ASSERT_FALSE(g_locale.empty()) << "name the locale: --locale=de-DE";
    EXPECT_EQ(userLocale(), g_locale);
}

// Texts as a user of each locale writes them, and what they read as.
struct TextCase {
    const char* name;
    const char* locale;
    std::string text;
    // What the text reads as in a field of numbers, or in the field of dates (as formatDateTime
    // writes it); nothing: no number, no date.
    bool dateField;
    std::optional<double> number;
    std::optional<std::string> date;
};

// "{currency}" stands for the currency symbol of the user's locale, as its settings write it.
std::string withCurrencySymbol(std::string text)
{
    const std::string mark = "{currency}";
    const std::size_t at = text.find(mark);
    if (at == std::string::npos)
        return text;
    wchar_t symbol[16] = {};
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SCURRENCY, symbol, 16);
    return text.replace(at, mark.size(), serverSession::utf8(symbol));
}

class TextsOfTheUsersLocale : public testing::TestWithParam<TextCase> {};

TEST_P(TextsOfTheUsersLocale, ReadAsTheUsersWindowsReadsThem)
{
    const TextCase& c = GetParam();
    if (c.locale != g_locale)
        GTEST_SKIP() << "a text of " << c.locale;
    const auto& texts = automation::UserLocaleTextReader::instance();
    if (!c.dateField) {
        EXPECT_EQ(texts.number(withCurrencySymbol(c.text)), c.number);
        return;
    }
    const auto date = texts.date(c.text);
    ASSERT_EQ(date.has_value(), c.date.has_value());
    if (date) {
        EXPECT_EQ(host::formatDateTime(*date), *c.date);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextsOfTheUsersLocale,
    testing::Values(
        TextCase{"enUS_grouped", "en-US", "1,234.50", false, 1234.5, std::nullopt},
        TextCase{"enUS_currency", "en-US", "{currency}1,234.50", false, 1234.5, std::nullopt},
        TextCase{"enUS_spaces", "en-US", " 50 ", false, 50.0, std::nullopt},
        TextCase{"enUS_monthFirst", "en-US", "12/31/2024", true, std::nullopt, "2024-12-31"},
        TextCase{"enUS_dateAndTime", "en-US", "2/29/2024 11:30:00 PM", true,
                 std::nullopt, "2024-02-29 23:30:00"},
        TextCase{"enUS_noDate", "en-US", "soon", true, std::nullopt, std::nullopt},
        TextCase{"enUS_noNumber", "en-US", "n/a", false, std::nullopt, std::nullopt},
        TextCase{"deDE_grouped", "de-DE", "1.234,50", false, 1234.5, std::nullopt},
        TextCase{"deDE_currency", "de-DE", "1.234,50 {currency}", false, 1234.5, std::nullopt},
        TextCase{"deDE_spaces", "de-DE", " 50 ", false, 50.0, std::nullopt},
        TextCase{"deDE_dayFirst", "de-DE", "31.12.2024", true, std::nullopt, "2024-12-31"},
        TextCase{"deDE_dateAndTime", "de-DE", "29.02.2024 23:30:00", true,
                 std::nullopt, "2024-02-29 23:30:00"},
        TextCase{"deDE_noNumber", "de-DE", "k. A.", false, std::nullopt, std::nullopt},
        TextCase{"jaJP_grouped", "ja-JP", "1,234.5", false, 1234.5, std::nullopt},
        TextCase{"jaJP_spaces", "ja-JP", " 50 ", false, 50.0, std::nullopt},
        TextCase{"jaJP_yearFirst", "ja-JP", "2024/12/31", true, std::nullopt, "2024-12-31"},
        TextCase{"jaJP_noNumber", "ja-JP", "\xE3\x81\xAA\xE3\x81\x97", false,
                 std::nullopt, std::nullopt},
        TextCase{"jaJP_currency", "ja-JP", "{currency}1,234", false, 1234.0, std::nullopt},
        TextCase{"jaJP_dateAndTime", "ja-JP", "2024/02/29 23:30:00", true, std::nullopt,
                 "2024-02-29 23:30:00"}),
    caseName<TextCase>);

// The lookup cases: a date range, an amount range, a probability range.
struct ConditionCase {
    const char* name;
    ConditionSet conditions;
};

std::vector<ConditionCase> conditionCases()
{
    return {
        {"closeDates", sample::dateCondition(host::makeDateTime(2025, 3, 1),
                                             host::makeDateTime(2025, 8, 31))},
        {"amounts", sample::numericCondition("Amounts", "1000", "5000")},
        {"probabilities", sample::numericCondition("Probabilities", "50", "80")},
    };
}

// How the server hands the values over: the control object's switch (none for as stored), and
// the automation types that the close date, the probability and the amount then come as.
struct FormCase {
    const char* name;
    const wchar_t* controlSwitch;
    std::vector<std::string> types;
};

const FormCase Forms[] = {
    {"asStored", nullptr, {"VT_DATE", "VT_R8", "VT_R8"}},
    {"textInTheLocale", L"SalesFieldsAsText", {"VT_BSTR", "VT_BSTR", "VT_BSTR"}},
    {"currencyAndDecimal", L"NumbersAsCurrencyAndDecimal", {"VT_DATE", "VT_DECIMAL", "VT_CY"}}};

// The types of the first record's close date, probability and amount.
std::vector<std::string> typesHandedOver(host::HostConnector& connector)
{
    auto database = connector.createDatabase();
    database->OpenEx("");
    const auto sales = database->sales();
    std::vector<std::string> types;
    for (const std::int16_t field : {host::field::CloseDate, host::field::Probability,
                                     host::field::Amount})
        types.push_back(sales->typedData(field).type);
    database->Close();
    return types;
}

conditions::IdString contactsMeeting(host::HostConnector& connector, ConditionSet conditions)
{
    auto database = connector.createDatabase();
    database->OpenEx("");
    const auto sales = database->sales();
    const conditions::IdString found = conditions::contactsMeetingConditions(conditions, *sales);
    database->Close();
    return found;
}

TEST(LookupsInTheUsersLocale, FindWhatTheSameDataFindsInProcess)
{
    const auto content = sampledata::SampleData::generate(Demo);
    memoryhost::MemoryHostConnector inProcess(std::make_shared<memoryhost::MemoryHost>(content));
    DispatchRef control = createControl();
    ASSERT_TRUE(control);
    const auto program = serverSession::programConnector();
    for (const FormCase& form : Forms) {
        serverSession::serveDemo(control, Demo);
        if (form.controlSwitch) {
            VARIANT on;
            VariantInit(&on);
            on.vt = VT_BOOL;
            on.boolVal = VARIANT_TRUE;
            control.mustCall(form.controlSwitch, {on});
        }
        EXPECT_EQ(typesHandedOver(*program), form.types) << form.name;
        for (const ConditionCase& c : conditionCases()) {
            SCOPED_TRACE(std::string(form.name) + ", " + c.name);
            const auto expected = contactsMeeting(inProcess, c.conditions);
            EXPECT_GT(expected.count(), 0u);
            EXPECT_LT(expected.count(), Demo.contacts)
                << "a range that passes everyone proves little";
            EXPECT_EQ(contactsMeeting(*program, c.conditions).ids(), expected.ids());
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const std::string option = "--locale=";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind(option, 0) == 0)
            g_locale = argument.substr(option.size());
    }
    return RUN_ALL_TESTS();
}

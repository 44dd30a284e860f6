/*
 * Runs the conformance cases against a host in another process. Two separate routes lead to that
 * server: the program's calls go through the connector, while content, lookup and shown state go
 * through m_control. Construction fills the server with the content and serves it, so a case
 * starts with an open database. The helpers above the class turn optional values, texts and ID
 * lists into automation arguments and back.
 */
#include "HostUnderTest.h"

#include "ServerSession.h"

#include "host/Fault.h"
#include "host/automation/AutomationHostConnector.h"
#include "host/automation/Utf16Text.h"
#include "host/automation/VariantConversion.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

// The conformance table through the automation backend, against the test automation server in
// another process: the program's side goes through AutomationHostConnector under the identifiers
// the server is registered with; the host's user (content, lookup, what the host shows) through
// the server's control object.

namespace {

// Initialised before main, so the environment is known to GoogleTest before the tests run.
// GoogleTest owns the object and deletes it; the pointer here must not be deleted.
const auto* const registration =
    testing::AddGlobalTestEnvironment(new serverSession::Registration);

std::string utf8(const std::wstring& text)
{
    // Text that does not convert becomes a visible marker, so a comparison fails with something
    // readable instead of throwing.
    return automation::toUtf8(text).value_or("<not UTF-16>");
}

VARIANT text(const std::string& utf8Text)
{
    return textArgument(automation::toUtf16(utf8Text));
}

VARIANT optionalText(const std::optional<std::string>& value)
{
    // A missing value crosses as an empty variant, which stays distinct from an empty string.
    return value ? text(*value) : emptyArgument();
}

// Dates cross as the program's own conversion writes them.
VARIANT optionalDate(const std::optional<host::LocalDateTime>& value)
{
    if (!value)
        return emptyArgument();
    // The variant is kept in a local while its date is read out; only the plain date number goes
    // into the argument.
    const automation::Variant date = automation::variantFromValue(host::Value::fromDate(*value));
    return dateArgument(V_DATE(&date.get()));
}

VARIANT optionalNumber(const std::optional<double>& value)
{
    return value ? doubleArgument(*value) : emptyArgument();
}

// The server's ID strings are 12-character IDs without separators.
Ids splitIds(const std::wstring& joined)
{
    constexpr std::size_t IdLength = 12;
    Ids ids;
    // Takes whole IDs only: 24 characters give two, while 26 give two and leave a remainder of 2,
    // which fails the expectation below without ending the test.
    for (std::size_t at = 0; at + IdLength <= joined.size(); at += IdLength)
        ids.push_back(utf8(joined.substr(at, IdLength)));
    EXPECT_EQ(joined.size() % IdLength, 0u) << utf8(joined);
    return ids;
}

std::wstring joinIds(const Ids& ids)
{
    std::wstring joined;
    for (const std::string& id : ids)
        joined += automation::toUtf16(id);
    return joined;
}

class AutomationHostUnderTest : public HostUnderTest {
public:
    explicit AutomationHostUnderTest(const host::DatabaseContent& content)
        : m_control(createControl())
    {
        // Nothing later works without the control object, so construction stops here before any
        // content is sent.
        if (!m_control)
            throw std::runtime_error("the test automation server did not start");
        serve(content);
    }

    std::shared_ptr<host::HostConnector> connector() override
    {
        return std::make_shared<automation::AutomationHostConnector>(
            utf8(serverSession::ApplicationProgId), utf8(serverSession::DatabaseProgId));
    }

    Shown shown() override
    {
        Shown shown;
        const long viewCount = m_control.number(L"ViewCount");
        for (long i = 0; i < viewCount; ++i) {
            ShownView view;
            view.type = utf8(m_control.text(L"ViewType", {int32Argument(i)}));
            OwnedVariant tab;
            m_control.mustCall(L"ViewActiveTab", {int32Argument(i)}, &tab,
                               DISPATCH_METHOD | DISPATCH_PROPERTYGET);
            // Only a string counts as a tab name; any other variant type leaves activeTab without
            // a value, which differs from an empty name.
            if (V_VT(&tab.value) == VT_BSTR)
                view.activeTab = automation::textFromBstr(V_BSTR(&tab.value));
            view.contacts = splitIds(m_control.text(L"ViewContacts", {int32Argument(i)}));
            shown.views.push_back(std::move(view));
        }
        const long commandCount = m_control.number(L"CommandCount");
        for (long i = 0; i < commandCount; ++i)
            shown.commands.push_back(int(m_control.number(L"CommandAt", {int32Argument(i)})));
        shown.currentLookup = splitIds(m_control.text(L"CurrentLookup"));
        return shown;
    }

    void setLookup(const Ids& contactIds) override
    {
        m_control.mustCall(L"SetCurrentLookup", {textArgument(joinIds(contactIds))});
    }
    void closeDatabase() override { m_control.mustCall(L"CloseDatabase"); }
    void stop() override { m_control.mustCall(L"QuitHost"); }

    // Across the process boundary a failed call carries the host's words but not its number;
    // only a host that cannot be reached at all is told apart.
    int faultNumber(int number) const override
    {
        return number == host::Fault::HostNotRunning ? number : host::Fault::HostCallFailed;
    }

private:
    void serve(const host::DatabaseContent& content)
    {
        // The order matters: NewContent begins the content, contacts, sales and lists are then
        // added, and ServeContent comes last, once everything has been handed over.
        m_control.mustCall(L"NewContent");
        for (const auto& contact : content.contacts) {
            m_control.mustCall(L"AddContact",
                               {text(contact.id), text(contact.name), text(contact.company)});
        }
        for (const auto& sale : content.sales) {
            m_control.mustCall(
                L"AddSale",
                {text(sale.id), text(sale.contact), optionalText(sale.product),
                 optionalText(sale.type), optionalText(sale.competitor), optionalText(sale.stage),
                 optionalNumber(sale.probability), optionalNumber(sale.units),
                 optionalNumber(sale.amount), optionalDate(sale.close)});
        }
        const std::vector<std::string>* lists[] = {&content.products, &content.types,
                                                    &content.competitors};
        // The server numbers its lists from 1 while the array starts at 0, so list 1 is products,
        // 2 is types and 3 is competitors.
        for (short list = 1; list <= 3; ++list) {
            std::string lines;
            for (const std::string& item : *lists[list - 1])
                lines += item + "\n";
            // Items travel as one text with a line break after each: New and Renewal become
            // "New\nRenewal\n", and an empty list becomes an empty text.
            m_control.mustCall(L"AddListItems", {int16Argument(list), text(lines)});
        }
        m_control.mustCall(L"ServeContent");
    }

    DispatchRef m_control;
};

} // namespace

std::unique_ptr<HostUnderTest> startHost(const host::DatabaseContent& content)
{
    return std::make_unique<AutomationHostUnderTest>(content);
}

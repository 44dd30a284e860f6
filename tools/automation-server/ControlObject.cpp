/*
 * Builds the automation object through which a client scripts the served host: it composes
 * database content, serves it, drives and inspects the host, and steers the server's call record,
 * planned failures and value forms. Each member is a row of name, argument count and lambda, and
 * DispatchAdapter makes one IDispatch from the rows of three tables. The Add members only fill a
 * content shared by the lambdas, which reaches the host with ServeContent or OpenOtherDatabase, so
 * filling comes first. The lambdas hold the ServedHost by reference, so it must outlive the
 * object.
 */
#include "ControlObject.h"

#include "DispatchAdapter.h"
#include "SampleData.h"
#include "ServerLifetime.h"

#include "host/ContactId.h"
#include "host/Fault.h"
#include "host/automation/VariantConversion.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace automationserver {

namespace {

// An omitted argument gives nullopt rather than an empty string, so a sale without a product stays
// distinct from one whose product is "".
std::optional<std::string> optionalText(InvokeArguments& arguments, unsigned position)
{
    if (arguments.isMissing(position))
        return std::nullopt;
    return arguments.text(position);
}

std::optional<double> optionalNumber(InvokeArguments& arguments, unsigned position)
{
    if (arguments.isMissing(position))
        return std::nullopt;
    return arguments.number(position);
}

std::optional<host::LocalDateTime> optionalDate(InvokeArguments& arguments, unsigned position)
{
    if (arguments.isMissing(position))
        return std::nullopt;
    return arguments.date(position);
}

// The ids run together with no separator: "ZZZZZZ000001" and "MMMMMM000003" give one text of 24
// characters, and no ids give an empty text.
std::string joined(const std::vector<std::string>& ids)
{
    std::string text;
    for (const std::string& id : ids)
        text += id;
    return text;
}

void setText(Variant& result, const std::string& text)
{
    result = automation::textVariant(text);
}

// Writes the type tag and the value directly, without clearing first, so the result must not
// already own a string or an object.
void setInt32(Variant& result, std::int32_t value)
{
    V_VT(&result.get()) = VT_I4;
    V_I4(&result.get()) = value;
}

// Indexes count from zero: with three items 0 to 2 pass, while -1 and 3 throw with the position of
// the offending argument. The result refers into `items`, so it is good only as long as that
// container lives.
template <class Items>
const auto& item(const Items& items, InvokeArguments& arguments, unsigned position)
{
    const std::int32_t index = arguments.int32(position);
    if (index < 0 || std::size_t(index) >= items.size())
        throw ArgumentError{DISP_E_BADINDEX, position};
    return items[std::size_t(index)];
}

// Argument 0 picks the list, counted from 1, so 0 is refused like any other unknown number. The
// reference leads into the content itself, and what callers append lands there.
std::vector<std::string>& list(host::DatabaseContent& content, InvokeArguments& arguments)
{
    switch (arguments.int16(0)) {
    case 1: return content.products;
    case 2: return content.types;
    case 3: return content.competitors;
    default: throw ArgumentError{DISP_E_BADINDEX, 0};
    }
}

// The sign is checked before the conversion, since -1 would otherwise turn into
// 18446744073709551615 records.
std::uint64_t count(InvokeArguments& arguments, unsigned position)
{
    const std::int32_t value = arguments.int32(position);
    if (value < 0)
        throw ArgumentError{DISP_E_OVERFLOW, position};
    return std::uint64_t(value);
}

// Every lambda that captures the content holds a share of it, so it lives as long as the rows do.
// NewContent assigns through the pointer instead of replacing it, which lets the other lambdas see
// the emptied content.
std::vector<Member> contentMembers(ServedHost& served,
                                   const std::shared_ptr<host::DatabaseContent>& content)
{
    return {
        {L"NewContent", 0, [content](InvokeArguments&, Variant&) { *content = {}; }},
        {L"AddContact", 3,
         [content](InvokeArguments& arguments, Variant&) {
             content->contacts.push_back(
                 {arguments.text(0), arguments.text(1), arguments.text(2)});
         }},
        {L"AddSale", 10,
         [content](InvokeArguments& arguments, Variant&) {
             // The sale is complete before it is appended, so an argument that throws while being
             // read leaves the content as it was. Only the id and the contact are required;
             // positions 2 to 9 may be omitted.
             host::SaleRecord sale;
             sale.id = arguments.text(0);
             sale.contact = arguments.text(1);
             sale.product = optionalText(arguments, 2);
             sale.type = optionalText(arguments, 3);
             sale.competitor = optionalText(arguments, 4);
             sale.stage = optionalText(arguments, 5);
             sale.probability = optionalNumber(arguments, 6);
             sale.units = optionalNumber(arguments, 7);
             sale.amount = optionalNumber(arguments, 8);
             sale.close = optionalDate(arguments, 9);
             content->sales.push_back(std::move(sale));
         }},
        {L"AddListItem", 2,
         [content](InvokeArguments& arguments, Variant&) {
             // The text is taken whole, line breaks included, unlike in AddListItems.
             list(*content, arguments).push_back(arguments.text(1));
         }},
        {L"AddListItems", 2,
         [content](InvokeArguments& arguments, Variant&) {
             // One call for a long list: a call per item would cost a process switch each.
             std::vector<std::string>& items = list(*content, arguments);
             const std::string lines = arguments.text(1);
             for (std::size_t start = 0; start < lines.size();) {
                 // Without a further line break find returns npos, which min turns into the end of
                 // the text. For "a\nb" the first pass takes "a" and moves to 2, the second takes
                 // "b" and moves to 4, past the size of 3. A final line break adds no item, but a
                 // blank line in between adds an empty one.
                 const std::size_t end = std::min(lines.find('\n', start), lines.size());
                 items.push_back(lines.substr(start, end - start));
                 start = end + 1;
             }
         }},
        {L"ServeContent", 0,
         [&served, content](InvokeArguments&, Variant&) { served.serve(*content); }},
        {L"OpenOtherDatabase", 1,
         [&served, content](InvokeArguments& arguments, Variant&) {
             served.host().openDatabase(arguments.text(0), *content);
         }},
        {L"ServeDemo", 3,
         [&served](InvokeArguments& arguments, Variant&) {
             sampledata::SampleParameters parameters;
             parameters.contacts = count(arguments, 0);
             parameters.sales = count(arguments, 1);
             parameters.seed = count(arguments, 2);
             // Zero contacts are refused with the position of that argument, while zero sales
             // pass. The generated data goes straight to the host and leaves the content being
             // composed untouched.
             if (parameters.contacts == 0)
                 throw ArgumentError{DISP_E_OVERFLOW, 0};
             served.serve(sampledata::SampleData::generate(parameters));
         }},
    };
}

// Each lambda asks `served` for its host at the time of the call and keeps no reference to it, so
// it acts on whichever host is served then. Valid indexes for the view and command members run
// from 0 to the matching count less one.
std::vector<Member> stateMembers(ServedHost& served)
{
    return {
        {L"IsRunning", 0,
         [&served](InvokeArguments&, Variant& result) {
             result = automation::boolVariant(served.host().state().running);
         }},
        {L"DatabaseOpen", 0,
         [&served](InvokeArguments&, Variant& result) {
             result = automation::boolVariant(served.host().state().openDatabase.has_value());
         }},
        {L"CurrentLookup", 0,
         [&served](InvokeArguments&, Variant& result) {
             setText(result, joined(served.host().state().currentLookup));
         }},
        {L"SetCurrentLookup", 1,
         [&served](InvokeArguments& arguments, Variant&) {
             served.host().setLookup(host::ContactId::split(arguments.text(0)));
         }},
        {L"SetCurrentLookupAll", 0,
         [&served](InvokeArguments&, Variant&) { served.host().setLookupAll(); }},
        {L"ViewCount", 0,
         [&served](InvokeArguments&, Variant& result) {
             setInt32(result, std::int32_t(served.host().state().views.size()));
         }},
        {L"ViewType", 1,
         [&served](InvokeArguments& arguments, Variant& result) {
             setText(result, item(served.host().state().views, arguments, 0).type);
         }},
        {L"ViewActiveTab", 1,
         [&served](InvokeArguments& arguments, Variant& result) {
             // The tab is copied, so it stays usable after this statement even if the state was a
             // temporary. A view without an active tab answers VT_NULL, which a client can tell
             // from an empty name.
             const auto tab = item(served.host().state().views, arguments, 0).activeTab;
             if (tab)
                 setText(result, *tab);
             else
                 V_VT(&result.get()) = VT_NULL;
         }},
        {L"ViewContacts", 1,
         [&served](InvokeArguments& arguments, Variant& result) {
             setText(result, joined(item(served.host().state().views, arguments, 0).contacts));
         }},
        {L"CommandCount", 0,
         [&served](InvokeArguments&, Variant& result) {
             setInt32(result, std::int32_t(served.host().state().commands.size()));
         }},
        {L"CommandAt", 1,
         [&served](InvokeArguments& arguments, Variant& result) {
             setInt32(result, item(served.host().state().commands, arguments, 0));
         }},
        {L"OpenDatabase", 0, [&served](InvokeArguments&, Variant&) { served.host().open(); }},
        {L"CloseDatabase", 0, [&served](InvokeArguments&, Variant&) { served.host().close(); }},
        {L"DeleteContact", 1,
         [&served](InvokeArguments& arguments, Variant&) {
             served.host().deleteContact(arguments.text(0));
         }},
        {L"QuitHost", 0, [&served](InvokeArguments&, Variant&) { served.host().quit(); }},
    };
}

std::vector<Member> serverMembers(ServedHost& served)
{
    return {
        {L"CallRecord", 0,
         [&served](InvokeArguments&, Variant& result) {
             // Every line gets a line break, the last one too, so two calls give two line breaks
             // and an empty record gives an empty text.
             std::string text;
             for (const std::string& line : served.callRecord())
                 text += line + "\n";
             setText(result, text);
         }},
        {L"ClearCallRecord", 0,
         [&served](InvokeArguments&, Variant&) { served.clearCallRecord(); }},
        {L"FailNextCall", 2,
         [&served](InvokeArguments& arguments, Variant&) {
             served.failNextCall(arguments.text(0), arguments.text(1));
         }},
        {L"SalesFieldsAsText", 1,
         [&served](InvokeArguments& arguments, Variant&) {
             // This member and NumbersAsCurrencyAndDecimal set the same single form, so the later
             // call wins, and a 0 passed to either returns to AsStored whichever had been set.
             served.setSalesValueForm(arguments.number(0) != 0 ? SalesValueForm::LocaleText
                                                           : SalesValueForm::AsStored);
         }},
        {L"NumbersAsCurrencyAndDecimal", 1,
         [&served](InvokeArguments& arguments, Variant&) {
             served.setSalesValueForm(arguments.number(0) != 0 ? SalesValueForm::CurrencyAndDecimal
                                                           : SalesValueForm::AsStored);
         }},
        {L"ProcessId", 0,
         [](InvokeArguments&, Variant& result) {
             setInt32(result, std::int32_t(GetCurrentProcessId()));
         }},
        {L"EndProcess", 0,
         [](InvokeArguments&, Variant&) {
             // Inside the call, so that its caller always sees the server go: ended after the
             // reply, the end would race the reply out of the process.
             ServerLifetime::endNow(3);
         }},
    };
}

} // namespace

// Each call starts a content of its own, so two control objects do not see each other's additions,
// though both act on the same served host.
IDispatch* controlObject(ServedHost& served)
{
    auto content = std::make_shared<host::DatabaseContent>();
    std::vector<Member> members = contentMembers(served, content);
    // These two builders share a signature, which contentMembers with its extra parameter does
    // not, so one loop can call both. The returned vector lives until the inner loop ends, and its
    // rows can be moved out.
    for (auto* more : {&stateMembers, &serverMembers})
        for (Member& member : more(served))
            members.push_back(std::move(member));
    return DispatchAdapter::create({"Control", L"Orvalen automation server", {}},
                                   std::move(members));
}

} // namespace automationserver

/*
 * Drives the automation backend's application, database and table wrappers against scripted
 * objects, and its connector against identifiers that are not registered. HostObjects links the
 * scripted objects as the host's are linked, from the application to its views and from the
 * database to its tables, and gives the two roots to the wrappers. A table of cases checks how
 * calls go out; the tests after it check what comes back: results, by-reference arguments,
 * released references and faults.
 */
#include "host/Fields.h"
#include "host/automation/AutomationApplication.h"
#include "host/automation/AutomationDatabase.h"
#include "host/automation/AutomationHostConnector.h"
#include "host/automation/AutomationTable.h"
#include "host/automation/ComApartment.h"
#include "host/automation/VariantConversion.h"

#include "CaseName.h"
#include "HostFaultExpectation.h"
#include "ScriptedDispatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using automation::DispatchObject;
using automation::Variant;
using Call = ScriptedDispatch::Call;

namespace {

constexpr WORD Method = DISPATCH_METHOD;
// Late-bound callers set both flags when they can't tell a method from a property. Create also
// gives an object, yet its row expects the method flag alone.
constexpr WORD Getter = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

// The host's objects as scripted objects of the test's own, each member answered as the host
// answers it, reached through the automation backend.
class HostObjects {
public:
    // The handlers set here keep the addresses of the sibling members, so a HostObjects must stay
    // where it was built and not be copied or moved.
    HostObjects()
    {
        app.answer("OpenFile");
        app.answerWithObject("Views", views);
        app.answerWithValue("IsDBOpen", automation::boolVariant(true));
        app.answer("SaveCurrentLookup");
        app.answer("Command");
        views.answerWithObject("Create", view);
        view.answer("CreateLookup");
        view.answer("SetActiveTab");
        db.answer("OpenEx");
        db.answerWithObject("ListTable", listTable);
        db.answerWithObject("Contact", contacts);
        db.answerWithObject("sales", sales);
        db.answer("Close");
        // The three tables answer alike: Data gives the same text for every field, and isEOF stays
        // false, so a loop that reads to the end would not stop on these answers.
        for (ScriptedDispatch* table : {&listTable, &contacts, &sales}) {
            table->answer("MoveFirst");
            table->answer("MoveNext");
            table->answerWithValue("isEOF", automation::boolVariant(false));
            table->answerWithValue("Data", automation::textVariant("S00000000001"));
        }
        listTable.answer("SetScope");
        // 40000 is above 32767, the largest 16-bit signed value, so a count cut down to 16 bits on
        // its way back would fail the check for it.
        listTable.answerWithValue("RecordCount", [] {
            Variant count;
            count.get().vt = VT_I4;
            count.get().lVal = 40000;
            return count;
        }());
        contacts.answer("LoadLookUpQuery");
        // Each DispatchObject takes over one reference and releases it later. Without these two
        // calls the unsigned counts would go below zero on release instead of coming back to it.
        app.AddRef();
        db.AddRef();
        application.emplace(DispatchObject(&app));
        database.emplace(DispatchObject(&db));
    }

    // The wrappers are declared after the scripted objects and so are destroyed before them; their
    // last releases still reach live objects.
    ScriptedDispatch app, views, view, db, listTable, contacts, sales;
    std::optional<automation::AutomationApplication> application;
    std::optional<automation::AutomationDatabase> database;
};

struct WireCase {
    const char* name;
    std::function<void(HostObjects&)> call;
    // Says which scripted object must have received the call, as one row may touch several:
    // CreateLookup passes through app and views before it reaches view.
    ScriptedDispatch HostObjects::*object;
    Call expected;
};

// GoogleTest finds this by the argument's type and prints the row's name in place of its raw
// bytes.
void PrintTo(const WireCase& c, std::ostream* out)
{
    *out << c.name;
}

class MembersOnTheWire : public testing::TestWithParam<WireCase> {};

TEST_P(MembersOnTheWire, haveTheirNamesFlagsAndArgumentKinds)
{
    HostObjects host;
    GetParam().call(host);
    const std::vector<Call>& calls = (host.*GetParam().object).calls();
    // Stops the test here when nothing was recorded, since back() on an empty vector is undefined.
    ASSERT_FALSE(calls.empty());
    // Only the last call counts. Call's equality covers the member's name, flags, argument kinds
    // and values together.
    EXPECT_EQ(calls.back(), GetParam().expected);
}

// Test names must be unique within the suite, so the further rows for the member Data are called
// contactData and listData.
const WireCase wireCases[] = {
    {"OpenFile", [](HostObjects& h) { h.application->OpenFile(""); }, &HostObjects::app,
     {"OpenFile", Method, {VT_BSTR}, {""}}},
    {"Views", [](HostObjects& h) { h.application->Views(); }, &HostObjects::app,
     {"Views", Getter, {}, {}}},
    {"IsDBOpen", [](HostObjects& h) { h.application->IsDBOpen(); }, &HostObjects::app,
     {"IsDBOpen", Getter, {}, {}}},
    {"SaveCurrentLookup",
     [](HostObjects& h) {
         // The bytes C3 96 are the letter Ö in UTF-8. They must come through the change to a
         // UTF-16 BSTR and back unaltered.
         h.application->SaveCurrentLookup("C:\\Programme\\\xC3\x96rvalen\\~currentLU.lku");
     },
     &HostObjects::app,
     {"SaveCurrentLookup", Method, {VT_BSTR}, {"C:\\Programme\\\xC3\x96rvalen\\~currentLU.lku"}}},
    {"Command", [](HostObjects& h) { h.application->Command(701); }, &HostObjects::app,
     {"Command", Method, {VT_I2}, {"701"}}},
    {"Create", [](HostObjects& h) { h.application->Views()->Create("CV", 1); },
     &HostObjects::views, {"Create", Method, {VT_BSTR, VT_I2}, {"CV", "1"}}},
    {"CreateLookup",
     [](HostObjects& h) {
         // The ids go by reference, so the call needs a variable. The expected kind carries
         // VT_BYREF, and the recorded value is the text behind the pointer.
         std::string ids = "C00000000001C00000000002";
         h.application->Views()->Create("CV", 1)->CreateLookup(ids);
     },
     &HostObjects::view,
     {"CreateLookup", Method, {VT_BYREF | VT_BSTR}, {"C00000000001C00000000002"}}},
    {"SetActiveTab",
     [](HostObjects& h) {
         h.application->Views()->Create("CV", 1)->SetActiveTab("Sales/Opportunities");
     },
     &HostObjects::view, {"SetActiveTab", Method, {VT_BSTR}, {"Sales/Opportunities"}}},
    {"OpenEx", [](HostObjects& h) { h.database->OpenEx(""); }, &HostObjects::db,
     {"OpenEx", Method, {VT_BSTR}, {""}}},
    {"ListTable", [](HostObjects& h) { h.database->ListTable(); }, &HostObjects::db,
     {"ListTable", Getter, {}, {}}},
    {"Contact", [](HostObjects& h) { h.database->Contact(); }, &HostObjects::db,
     {"Contact", Getter, {}, {}}},
    {"sales", [](HostObjects& h) { h.database->sales(); }, &HostObjects::db,
     {"sales", Getter, {}, {}}},
    {"Close", [](HostObjects& h) { h.database->Close(); }, &HostObjects::db,
     {"Close", Method, {}, {}}},
    {"MoveFirst", [](HostObjects& h) { h.database->sales()->MoveFirst(); }, &HostObjects::sales,
     {"MoveFirst", Method, {}, {}}},
    {"MoveNext", [](HostObjects& h) { h.database->sales()->MoveNext(); }, &HostObjects::sales,
     {"MoveNext", Method, {}, {}}},
    {"isEOF", [](HostObjects& h) { h.database->sales()->isEOF(); }, &HostObjects::sales,
     {"isEOF", Getter, {}, {}}},
    {"Data", [](HostObjects& h) { h.database->sales()->Data(host::field::SaleContactId); },
     &HostObjects::sales, {"Data", Getter, {VT_I2}, {"25"}}},
    {"contactData", [](HostObjects& h) { h.database->Contact()->Data(host::field::ContactId); },
     &HostObjects::contacts, {"Data", Getter, {VT_I2}, {"1"}}},
    {"LoadLookUpQuery",
     [](HostObjects& h) { h.database->Contact()->LoadLookUpQuery("C:\\Orvalen\\~currentLU.lku"); },
     &HostObjects::contacts,
     {"LoadLookUpQuery", Method, {VT_BSTR}, {"C:\\Orvalen\\~currentLU.lku"}}},
    {"SetScope",
     [](HostObjects& h) {
         // Also passed by reference; the "3" in the expected call is the value of
         // host::scope::Competitors, read through the pointer.
         std::int16_t scope = host::scope::Competitors;
         h.database->ListTable()->SetScope(scope);
     },
     &HostObjects::listTable, {"SetScope", Method, {VT_BYREF | VT_I2}, {"3"}}},
    {"RecordCount", [](HostObjects& h) { h.database->ListTable()->RecordCount(); },
     &HostObjects::listTable, {"RecordCount", Getter, {}, {}}},
    {"listData", [](HostObjects& h) { h.database->ListTable()->Data(host::field::ListItemText); },
     &HostObjects::listTable, {"Data", Getter, {VT_I2}, {"26"}}},
};

INSTANTIATE_TEST_SUITE_P(Members, MembersOnTheWire, testing::ValuesIn(wireCases),
                         caseName<WireCase>);

TEST(HostObjectResults, areReadAsTheProgramNeedsThem)
{
    HostObjects host;
    EXPECT_TRUE(host.application->IsDBOpen());
    const auto sales = host.database->sales();
    EXPECT_FALSE(sales->isEOF());
    EXPECT_EQ(sales->Data(host::field::SaleId), host::Value::fromText("S00000000001"));
    EXPECT_EQ(host.database->ListTable()->RecordCount(), 40000);

}

TEST(HostObjectResults, theEndOfATableIsAnyTrueValue)
{
    // VARIANT_TRUE is -1, so a wrapper that compared the answer with it would take 1 for false and
    // read on past the end of the table.
    for (const auto& [answer, atTheEnd] :
         {std::pair{VARIANT_TRUE, true}, {VARIANT_BOOL(1), true}, {VARIANT_FALSE, false}}) {
        ScriptedDispatch scripted;
        // Filled by hand because a bool can't tell 1 from -1, and the raw number is what this test
        // is about.
        Variant result;
        result.get().vt = VT_BOOL;
        result.get().boolVal = answer;
        scripted.answerWithValue("isEOF", std::move(result));
        // The table releases this reference at the end of each round, while scripted, declared
        // before it, still exists.
        scripted.AddRef();
        automation::AutomationTable table{DispatchObject(&scripted)};
        EXPECT_EQ(table.isEOF(), atTheEnd) << "isEOF " << answer;
    }
}

TEST(HostObjectResults, byReferenceArgumentsComeBackToTheCaller)
{
    HostObjects host;
    host.listTable.answer("SetScope", [](std::span<VARIANTARG> arguments, VARIANT*, EXCEPINFO*) {
        *arguments[0].piVal = 2;
        return S_OK;
    });
    host.view.answer("CreateLookup", [](std::span<VARIANTARG> arguments, VARIANT*, EXCEPINFO*) {
        // A by-reference BSTR belongs to the caller, and whoever replaces it must free the old
        // string first, or that string leaks.
        SysFreeString(*arguments[0].pbstrVal);
        *arguments[0].pbstrVal = SysAllocString(L"C00000000002");
        return S_OK;
    });
    // The handler writes 2 through the pointer, and the wrapper must carry it back into this
    // variable, where it reads as host::scope::Types.
    std::int16_t scope = host::scope::Products;
    host.database->ListTable()->SetScope(scope);
    EXPECT_EQ(scope, host::scope::Types);
    std::string ids = "C00000000001";
    host.application->Views()->Create("CV", 1)->CreateLookup(ids);
    EXPECT_EQ(ids, "C00000000002");
}

TEST(HostObjectResults, everyObjectIsReleasedOnceWhenTheProgramLetsGo)
{
    HostObjects host;
    {
        const auto views = host.application->Views();
        const auto view = views->Create("CV", 1);
        const auto list = host.database->ListTable();
        const auto contacts = host.database->Contact();
        const auto sales = host.database->sales();
        const auto salesAgain = host.database->sales();
        // Asking for sales twice gives two wrappers, each with a reference of its own.
        EXPECT_EQ(host.sales.references(), 2u);
    }
    // The wrappers went with the block above. A missed release would leave a count above 0, and
    // one too many would wrap the unsigned count to a huge number, so comparing with 0 catches
    // both.
    for (const ScriptedDispatch* object : {&host.views, &host.view, &host.listTable, &host.contacts,
                                           &host.sales})
        EXPECT_EQ(object->references(), 0u);
    // The roots are held by HostObjects itself, so they must be let go by hand before their counts
    // can be checked.
    host.application.reset();
    host.database.reset();
    EXPECT_EQ(host.app.references(), 0u);
    EXPECT_EQ(host.db.references(), 0u);
}

// The description is the run-time's own; the hint that the connector was given goes with it.
TEST(HostConnector, anUnregisteredIdentifierIsFault429)
{
    // COM must be started on this thread before an object can be created. Declared first, the
    // apartment also outlasts the connector.
    const automation::ComApartment apartment;
    const std::string hint = "The host was looked for as Orvalen.NotRegistered.Application and "
                             "Orvalen.NotRegistered.Database.";
    automation::AutomationHostConnector connector("Orvalen.NotRegistered.Application",
                                                  "Orvalen.NotRegistered.Database", hint);
    // Two lambdas never share a type, so both are wrapped in std::function to stand in one list.
    for (const auto& create : {std::function<void()>([&] { connector.createApplication(); }),
                               std::function<void()>([&] { connector.createDatabase(); })}) {
        EXPECT_EQ(hostFaultOf(host::Fault::HostNotRunning, create),
                  "ActiveX component can't create object");
        // Created a second time because the check above compares only the description, and the
        // hint has to be read from the fault itself.
        try {
            create();
        } catch (const host::Fault& fault) {
            EXPECT_EQ(fault.hint(), hint);
        }
    }
}

} // namespace

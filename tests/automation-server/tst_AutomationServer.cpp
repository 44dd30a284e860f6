/*
 * Drives the automation server through COM and checks its results, argument conversion, errors,
 * call record and lifetime. The fixture fills the host through the control object and has the
 * content served; a test then creates Application or Database objects, which live in the same
 * process, and asks control what the host saw. Content has to be added between NewContent and
 * ServeContent. The expected call records depend on the exact order of calls and on the scope of
 * each DispatchRef, because releases are recorded too, so moving a variable or adding a call
 * changes them.
 */
#include "ServerSession.h"

#include <gtest/gtest.h>

#include <string>

// The test automation server end to end, through COM as a late-bound caller reaches it: a new
// server process for each test (the test's objects are its only ones, so it ends with the test).

namespace {

using serverSession::ApplicationProgId;
using serverSession::DatabaseProgId;

// Works out to 0x800A01B8: the error bit, facility 10 and 440, which is 0x1B8.
constexpr HRESULT BasicFault440 = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 440);

// The initializer runs before main, so the environment is in place when the tests start.
// GoogleTest takes ownership of the object and deletes it.
const auto* const registration = testing::AddGlobalTestEnvironment(new serverSession::Registration);

std::string utf8(const std::wstring& text)
{
    // The first call measures and the second writes. The length is in bytes, so the three
    // characters of "Zoë" need four. For an empty text both calls return 0 and the result stays
    // empty.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string result(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), result.data(), length, nullptr,
                        nullptr);
    return result;
}

// Two contacts (out of ID order), two sales, one product; the first sale has every field.
class ServerTest : public testing::Test {
protected:
    // Also called directly by EndsWithItsLastObjectOrAtOnceWhenTold, to start a second server
    // within one test.
    void SetUp() override
    {
        control = createControl();
        ASSERT_TRUE(control);
        control.mustCall(L"NewContent");
        control.mustCall(L"AddContact", {textArgument(L"ZZZZZZ000001"), textArgument(L"Zoë Ünal"),
                                         textArgument(L"Acme")});
        control.mustCall(L"AddContact", {textArgument(L"AAAAAA000002"), textArgument(L"Al"),
                                         textArgument(L"")});
        // The tests read these values back by field number: the contact as 25, 50 as 30, the date
        // as 31, 3 as 32 and 1200.5 as 34. In an automation date the whole part counts days from
        // 30 December 1899 and the fraction is the time of day, counted forward even below zero,
        // so -1.25 is 29 December 1899, 06:00.
        control.mustCall(L"AddSale",
                         {textArgument(L"S00000000009"), textArgument(L"ZZZZZZ000001"),
                          textArgument(L"Widget"), textArgument(L"New"), textArgument(L""),
                          textArgument(L"Prospect"), doubleArgument(50), int16Argument(3),
                          doubleArgument(1200.5), dateArgument(-1.25)});
        // The empty variants keep the argument count at ten while giving no value, unlike the
        // empty string in the sale above.
        control.mustCall(L"AddSale",
                         {textArgument(L"S00000000002"), textArgument(L"AAAAAA000002"),
                          emptyArgument(), emptyArgument(), emptyArgument(), emptyArgument(),
                          emptyArgument(), emptyArgument(), emptyArgument(), emptyArgument()});
        // The 1 is the scope under which the first test finds this item again with SetScope.
        control.mustCall(L"AddListItem", {int16Argument(1), textArgument(L"Widget")});
        control.mustCall(L"ServeContent");
    }

    std::string callRecord() const { return utf8(control.text(L"CallRecord")); }

    // Outlives the objects local to a test, so the server stays up to be questioned after they are
    // released.
    DispatchRef control;
};

// One pass over every object and member as the program uses them; the host shows the result and
// the record holds every call, name lookups and releases included, in order.
TEST_F(ServerTest, ServesEveryObjectAndRecordsEachCall)
{
    wchar_t folder[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
    // GetTempPathW ends its path with a backslash, so the name can follow directly.
    const std::wstring lookupFile = std::wstring(folder) + L"server-test-lookup.lku";
    {
        // The block ends before the record is read, so that the releases are in it: the view goes
        // first, then the application, in reverse order of declaration.
        DispatchRef app = createByProgId(ApplicationProgId);
        ASSERT_TRUE(app);
        app.mustCall(L"OpenFile", {textArgument(L"")});
        OwnedVariant open;
        // Both flags are passed because a late-bound caller cannot tell a method from a property
        // read.
        app.mustCall(L"IsDBOpen", {}, &open, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
        EXPECT_EQ(V_VT(&open.value), VT_BOOL);
        EXPECT_EQ(V_BOOL(&open.value), VARIANT_TRUE);
        // Saved before CreateLookup changes the current lookup. Loaded again below, the file
        // starts with ZZZZZZ000001, while the lookup made in between starts with AAAAAA000002.
        app.mustCall(L"SaveCurrentLookup", {textArgument(lookupFile)});
        app.mustCall(L"Command", {int16Argument(701)});
        // The object from Views is a temporary, released at the end of this statement; that is why
        // the record shows ViewCollection.Release() before the first call on the view.
        DispatchRef view = app.object(L"Views").object(L"Create", {textArgument(L"CV"),
                                                                   int16Argument(1)});
        // Two IDs of 12 characters each, joined without a separator. The text is passed by
        // reference, so it must come back unchanged and is freed here.
        BSTR ids = SysAllocString(L"AAAAAA000002ZZZZZZ000001");
        view.mustCall(L"CreateLookup", {referenceArgument(VT_BSTR, &ids)});
        EXPECT_EQ(std::wstring(ids), L"AAAAAA000002ZZZZZZ000001");
        SysFreeString(ids);
        view.mustCall(L"SetActiveTab", {textArgument(L"Sales/Opportunities")});
    }
    {
        // At the end of this block the contacts, the sales, the list and the database are released
        // in that order, after the recorded Close.
        DispatchRef db = createByProgId(DatabaseProgId);
        ASSERT_TRUE(db);
        db.mustCall(L"OpenEx", {textArgument(L"")});
        DispatchRef list = db.object(L"ListTable");
        short scope = 1;
        list.mustCall(L"SetScope", {referenceArgument(VT_I2, &scope)});
        EXPECT_EQ(scope, 1);
        EXPECT_EQ(list.number(L"RecordCount"), 1);
        EXPECT_EQ(list.text(L"Data", {int16Argument(26)}), L"Widget");

        DispatchRef sales = db.object(L"sales");
        EXPECT_EQ(sales.text(L"Data", {int16Argument(25)}), L"ZZZZZZ000001");
        // One double serves for both types, since an automation date is stored as a double.
        struct Field {
            short number;
            VARTYPE type;
            double value;
        };
        // The 3 went in as a 16-bit integer and is expected back as a double.
        for (const Field& field : {Field{30, VT_R8, 50}, Field{32, VT_R8, 3},
                                   Field{34, VT_R8, 1200.5}, Field{31, VT_DATE, -1.25}}) {
            OwnedVariant value;
            sales.mustCall(L"Data", {int16Argument(field.number)}, &value,
                           DISPATCH_METHOD | DISPATCH_PROPERTYGET);
            // Stops on a wrong type, because the next line would then read the wrong member of the
            // variant's union.
            ASSERT_EQ(V_VT(&value.value), field.type) << field.number;
            // Exact comparison works here because 50, 3, 1200.5 and -1.25 all have exact binary
            // forms.
            EXPECT_EQ(field.type == VT_R8 ? V_R8(&value.value) : V_DATE(&value.value),
                      field.value);
        }
        sales.mustCall(L"MoveNext");
        OwnedVariant empty, eof;
        // The name is in lower case on purpose: the record keeps the caller's spelling for the
        // lookup, "data", but the server's own for the call, Table.Data(200). ISEOF below likewise
        // becomes isEOF.
        sales.mustCall(L"data", {int16Argument(200)}, &empty);
        EXPECT_EQ(V_VT(&empty.value), VT_EMPTY);
        // Leaves the second and last sale, so the table is now at its end.
        sales.mustCall(L"MoveNext");
        sales.mustCall(L"ISEOF", {}, &eof, DISPATCH_PROPERTYGET);
        EXPECT_EQ(V_VT(&eof.value), VT_BOOL);
        EXPECT_EQ(V_BOOL(&eof.value), VARIANT_TRUE);

        DispatchRef contacts = db.object(L"Contact");
        contacts.mustCall(L"LoadLookUpQuery", {textArgument(lookupFile)});
        EXPECT_EQ(contacts.text(L"Data", {int16Argument(1)}), L"ZZZZZZ000001");
        db.mustCall(L"Close");
    }
    DeleteFileW(lookupFile.c_str());

    // The test has released its view by now, so these checks show that the host keeps the view and
    // its state. Positions count from 0.
    EXPECT_EQ(control.number(L"ViewCount"), 1);
    EXPECT_EQ(control.text(L"ViewType", {int32Argument(0)}), L"CV");
    EXPECT_EQ(control.text(L"ViewActiveTab", {int32Argument(0)}), L"Sales/Opportunities");
    EXPECT_EQ(control.text(L"ViewContacts", {int32Argument(0)}), L"AAAAAA000002ZZZZZZ000001");
    EXPECT_EQ(control.text(L"CurrentLookup"), L"AAAAAA000002ZZZZZZ000001");
    EXPECT_EQ(control.number(L"CommandCount"), 1);
    EXPECT_EQ(control.number(L"CommandAt", {int32Argument(0)}), 701);

    // Builds the path as a quoted text with doubled backslashes, so that C:\a.lku appears as
    // "C:\\a.lku".
    std::string file = "\"";
    for (const char c : utf8(lookupFile))
        file += c == '\\' ? std::string("\\\\") : std::string(1, c); // as the record escapes it
    file += "\"";
    // The record begins with createApplication: the fixture's calls on the control object are not
    // part of it. Arguments passed by reference appear as plain values.
    EXPECT_EQ(callRecord(), "HostConnector.createApplication()\n"
                            "Application.GetIDsOfNames(\"OpenFile\")\n"
                            "Application.OpenFile(\"\")\n"
                            "Application.GetIDsOfNames(\"IsDBOpen\")\n"
                            "Application.IsDBOpen()\n"
                            "Application.GetIDsOfNames(\"SaveCurrentLookup\")\n"
                            "Application.SaveCurrentLookup(" + file + ")\n"
                            "Application.GetIDsOfNames(\"Command\")\n"
                            "Application.Command(701)\n"
                            "Application.GetIDsOfNames(\"Views\")\n"
                            "Application.Views()\n"
                            "ViewCollection.GetIDsOfNames(\"Create\")\n"
                            "ViewCollection.Create(\"CV\", 1)\n"
                            "ViewCollection.Release()\n"
                            "ContactView.GetIDsOfNames(\"CreateLookup\")\n"
                            "ContactView.CreateLookup(\"AAAAAA000002ZZZZZZ000001\")\n"
                            "ContactView.GetIDsOfNames(\"SetActiveTab\")\n"
                            "ContactView.SetActiveTab(\"Sales/Opportunities\")\n"
                            "ContactView.Release()\n"
                            "Application.Release()\n"
                            "HostConnector.createDatabase()\n"
                            "Database.GetIDsOfNames(\"OpenEx\")\n"
                            "Database.OpenEx(\"\")\n"
                            "Database.GetIDsOfNames(\"ListTable\")\n"
                            "Database.ListTable()\n"
                            "DropDownListTable.GetIDsOfNames(\"SetScope\")\n"
                            "DropDownListTable.SetScope(1)\n"
                            "DropDownListTable.GetIDsOfNames(\"RecordCount\")\n"
                            "DropDownListTable.RecordCount()\n"
                            "DropDownListTable.GetIDsOfNames(\"Data\")\n"
                            "DropDownListTable.Data(26)\n"
                            "Database.GetIDsOfNames(\"sales\")\n"
                            "Database.sales()\n"
                            "Table.GetIDsOfNames(\"Data\")\n"
                            "Table.Data(25)\n"
                            "Table.GetIDsOfNames(\"Data\")\n"
                            "Table.Data(30)\n"
                            "Table.GetIDsOfNames(\"Data\")\n"
                            "Table.Data(32)\n"
                            "Table.GetIDsOfNames(\"Data\")\n"
                            "Table.Data(34)\n"
                            "Table.GetIDsOfNames(\"Data\")\n"
                            "Table.Data(31)\n"
                            "Table.GetIDsOfNames(\"MoveNext\")\n"
                            "Table.MoveNext()\n"
                            "Table.GetIDsOfNames(\"data\")\n"
                            "Table.Data(200)\n"
                            "Table.GetIDsOfNames(\"MoveNext\")\n"
                            "Table.MoveNext()\n"
                            "Table.GetIDsOfNames(\"ISEOF\")\n"
                            "Table.isEOF()\n"
                            "Database.GetIDsOfNames(\"Contact\")\n"
                            "Database.Contact()\n"
                            "ContactTable.GetIDsOfNames(\"LoadLookUpQuery\")\n"
                            "ContactTable.LoadLookUpQuery(" + file + ")\n"
                            "ContactTable.GetIDsOfNames(\"Data\")\n"
                            "ContactTable.Data(1)\n"
                            "Database.GetIDsOfNames(\"Close\")\n"
                            "Database.Close()\n"
                            "ContactTable.Release()\n"
                            "Table.Release()\n"
                            "DropDownListTable.Release()\n"
                            "Database.Release()\n");
}

// Arguments of other kinds are taken when they convert exactly; anything else is refused with the
// argument's position, and the host never sees the call.
TEST_F(ServerTest, TakesArgumentsThatConvertExactlyAndRefusesTheRest)
{
    DispatchRef app = createByProgId(ApplicationProgId);
    ASSERT_TRUE(app);
    struct Case {
        const char* name;
        VARIANT argument;
        HRESULT expected;
    };
    // The member takes a 16-bit number, so 40000 is over the limit of 32767 and 701.5 would have
    // to be rounded. Each argument is cleared by its call, so a case can be used once.
    Case cases[] = {
        {"16-bit", int16Argument(701), S_OK},
        {"32-bit", int32Argument(701), S_OK},
        {"whole double", doubleArgument(702), S_OK},
        {"digits", textArgument(L"703"), S_OK},
        {"fraction", doubleArgument(701.5), DISP_E_TYPEMISMATCH},
        {"too large", int32Argument(40000), DISP_E_OVERFLOW},
        {"words", textArgument(L"seven"), DISP_E_TYPEMISMATCH},
    };
    for (Case& c : cases) {
        CallOutcome outcome;
        app.call(L"Command", {c.argument}, outcome);
        EXPECT_EQ(outcome.result, c.expected) << c.name;
        // With a single argument the position is 0. The outcome starts at ~0u, so a 0 shows that
        // the server reported it.
        if (FAILED(c.expected)) {
            EXPECT_EQ(outcome.argumentError, 0u) << c.name;
        }
    }
    // The four accepted cases left 701, 701, 702 and 703, so the last is at position 3 and the
    // three refused ones added nothing.
    EXPECT_EQ(control.number(L"CommandCount"), 4);
    EXPECT_EQ(control.number(L"CommandAt", {int32Argument(3)}), 703);

    // A text passed by reference to a variant, as a Basic caller passes a Variant variable, is
    // read through the reference and the caller's variant keeps its text.
    DispatchRef view = app.object(L"Views").object(L"Create", {textArgument(L"CV"),
                                                               int16Argument(1)});
    // The test owns this variant throughout, as the argument made from it just points here; hence
    // the VariantClear below.
    VARIANT inner = textArgument(L"ZZZZZZ000001");
    view.mustCall(L"CreateLookup", {referenceArgument(VT_VARIANT, &inner)});
    EXPECT_EQ(V_VT(&inner), VT_BSTR);
    EXPECT_EQ(std::wstring(V_BSTR(&inner)), L"ZZZZZZ000001");
    VariantClear(&inner);
    EXPECT_EQ(control.text(L"ViewContacts", {int32Argument(0)}), L"ZZZZZZ000001");
}

TEST_F(ServerTest, RefusesUnknownMembersAndMalformedCalls)
{
    DispatchRef app = createByProgId(ApplicationProgId);
    ASSERT_TRUE(app);
    CallOutcome unknown, count, put, named;
    // Fails at the name lookup, so Invoke is not reached. The next two names are found and their
    // calls are refused afterwards.
    app.call(L"Quit", {}, unknown);
    EXPECT_EQ(unknown.result, DISP_E_UNKNOWNNAME);
    app.call(L"Command", {}, count);
    EXPECT_EQ(count.result, DISP_E_BADPARAMCOUNT);
    app.call(L"IsDBOpen", {}, put, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(put.result, DISP_E_MEMBERNOTFOUND);

    OwnedVariant result;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // Goes round DispatchRef::call to send an ID that no lookup gave. The null pointers for the
    // exception and the argument position are allowed by IDispatch, and the server has to cope
    // with them.
    EXPECT_EQ(app.get()->Invoke(77, IID_NULL, 0, DISPATCH_METHOD, &none, &result.value, nullptr,
                                nullptr),
              DISP_E_MEMBERNOTFOUND);
    // The refused calls to Command and IsDBOpen leave just their lookups, while the unknown ID is
    // recorded as a bare Invoke.
    EXPECT_EQ(callRecord(), "HostConnector.createApplication()\n"
                            "Application.GetIDsOfNames(\"Quit\")\n"
                            "Application.GetIDsOfNames(\"Command\")\n"
                            "Application.GetIDsOfNames(\"IsDBOpen\")\n"
                            "Application.Invoke(77)\n");
}

// A call that fails in the host reaches the caller as a Basic host raises it: DISP_E_EXCEPTION,
// the class's identifier as the source, the host's description (or none) and error 440.
TEST_F(ServerTest, FailuresCarryTheHostsDescription)
{
    DispatchRef db = createByProgId(DatabaseProgId);
    ASSERT_TRUE(db);
    db.mustCall(L"OpenEx", {textArgument(L"")});
    DispatchRef sales = db.object(L"sales");
    struct Case {
        const wchar_t* failNext; // the member made to fail, or nothing for a real host fault
        const wchar_t* description;
        short field;
    };
    // A failure with a description, one without, and a fault of the host's own for field 99.
    const Case cases[] = {
        {L"Data", L"Record is locked by another user", 25},
        {L"Data", L"", 25},
        {nullptr, nullptr, 99},
    };
    for (const Case& c : cases) {
        // Armed afresh for each case, because one failing call uses it up.
        if (c.failNext)
            control.mustCall(L"FailNextCall", {textArgument(c.failNext),
                                               textArgument(c.description)});
        CallOutcome outcome;
        sales.call(L"Data", {int16Argument(c.field)}, outcome);
        EXPECT_EQ(outcome.result, DISP_E_EXCEPTION);
        // The source names the database class although the failing object is a table obtained from
        // it.
        EXPECT_EQ(outcome.source, DatabaseProgId);
        EXPECT_EQ(outcome.scode, BasicFault440);
        if (!c.failNext) {
            EXPECT_TRUE(outcome.hasDescription);
            // The wording is left to the host; the text just has to mention the field number.
            EXPECT_NE(outcome.description.find(L"99"), std::wstring::npos)
                << utf8(outcome.description);
        } else {
            // An empty description must arrive as a null BSTR, not as an empty one.
            EXPECT_EQ(outcome.hasDescription, *c.description != L'\0');
            EXPECT_EQ(outcome.description, c.description);
        }
    }
    // The failure was for one call only.
    EXPECT_EQ(sales.text(L"Data", {int16Argument(25)}), L"ZZZZZZ000001");
}

// The seeded sample content, as `cmhost demo` builds it, is served whole; a database without
// contacts is refused.
TEST_F(ServerTest, ServesTheSeededSampleContent)
{
    // Four contacts, six sales and seed 1, which take the place of the fixture's content.
    control.mustCall(L"ServeDemo", {int32Argument(4), int32Argument(6), int32Argument(1)});
    DispatchRef db = createByProgId(DatabaseProgId);
    ASSERT_TRUE(db);
    db.mustCall(L"OpenEx", {textArgument(L"")});
    DispatchRef sales = db.object(L"sales");
    int records = 0;
    for (;; ++records) {
        OwnedVariant eof;
        sales.mustCall(L"isEOF", {}, &eof, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
        // The count is a guard as well: if the end is never reported, the loop stops at 7 and the
        // check for 6 fails.
        if (V_BOOL(&eof.value) != VARIANT_FALSE || records > 6)
            break;
        EXPECT_EQ(sales.text(L"Data", {int16Argument(25)}).size(), 12u);
        sales.mustCall(L"MoveNext");
    }
    EXPECT_EQ(records, 6);

    CallOutcome refused;
    control.call(L"ServeDemo", {int32Argument(0), int32Argument(6), int32Argument(1)}, refused);
    EXPECT_EQ(refused.result, DISP_E_OVERFLOW);
}

// The server ends when its last object goes, and at once, inside the call, when a test ends it:
// that call and the next of any other caller fail instead of waiting.
TEST_F(ServerTest, EndsWithItsLastObjectOrAtOnceWhenTold)
{
    for (const bool abruptly : {false, true}) {
        SCOPED_TRACE(abruptly ? "ended abruptly" : "last object released");
        // The first pass released the control object and so ended its server; the second pass
        // needs a new one.
        if (!control)
            SetUp();
        const DWORD processId = DWORD(control.number(L"ProcessId"));
        // Opened while the server still runs, since a handle stays valid after the process ends
        // and its ID may then be reused. SYNCHRONIZE is all that waiting needs.
        const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
        ASSERT_NE(process, nullptr);
        DispatchRef app = createByProgId(ApplicationProgId);
        ASSERT_TRUE(app);
        if (abruptly) {
            CallOutcome ended, next;
            control.call(L"EndProcess", {}, ended);
            app.call(L"IsDBOpen", {}, next);
            // DISP_E_EXCEPTION would mean that a living server had answered; here the failure has
            // to come from the broken connection.
            for (const HRESULT result : {ended.result, next.result}) {
                EXPECT_TRUE(FAILED(result));
                EXPECT_NE(result, DISP_E_EXCEPTION);
            }
        }
        // Both references must go before the wait: in the first pass they are what keeps the
        // server running.
        app.reset();
        control.reset();
        // Bounded only so that a server that never ends fails here instead of hanging the run.
        EXPECT_EQ(WaitForSingleObject(process, 60'000), WAIT_OBJECT_0);
        CloseHandle(process);
    }
}

} // namespace

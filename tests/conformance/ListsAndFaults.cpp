/*
 * Pins down how list tables behave and how calls fail when the host or an object is no longer
 * usable. The list cases set a scope and compare cursor, count and items with the content the host
 * was started with. The fault cases first build a full set of program objects, then make one thing
 * go wrong, then run a single call that has to fail in a given way. Expected fault numbers are
 * written as a host in the program's own process reports them; fails translates them for the host
 * under test.
 */
#include "HostConformance.h"

#include "host/Fields.h"

namespace {

using host::Fault;
namespace field = host::field;

struct ListCase {
    std::string name;
    std::int16_t scope;
    Ids items;
    friend void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }
};

class ListScope : public HostConformance, public testing::WithParamInterface<ListCase> {};

// SetScope fills the list table with one list, cursor on its first item, and leaves the scope it
// was handed by reference as it was.
TEST_P(ListScope, HoldsItsItems)
{
    const ListCase& c = GetParam();
    start();
    const auto list = database().ListTable();
    std::int16_t scope = c.scope;
    list->SetScope(scope);
    EXPECT_EQ(scope, c.scope);
    EXPECT_EQ(list->RecordCount(), static_cast<std::int32_t>(c.items.size()));
    // Fatal on mismatch, because Data is read next and fails on a table without a current item.
    ASSERT_EQ(list->isEOF(), c.items.empty());
    if (!c.items.empty()) {
        EXPECT_EQ(list->Data(field::ListItemText).toText(), c.items.front());
    }
    // Comes last, since it moves the cursor whose starting position was checked above.
    EXPECT_EQ(readAll(*list, field::ListItemText), c.items);
}

INSTANTIATE_TEST_SUITE_P(
    Sample, ListScope,
    testing::Values(ListCase{"products", host::scope::Products, {"Widget", "Gadget", "Gizmo"}},
                    ListCase{"types", host::scope::Types, {"New", "Renewal"}},
                    ListCase{"competitors_empty", host::scope::Competitors, {}}),
    caseName<ListCase>);

TEST_F(HostConformance, AListTableHoldsNothingBeforeItsScopeIsSet)
{
    start();
    const auto list = database().ListTable();
    EXPECT_TRUE(list->isEOF());
    EXPECT_EQ(list->RecordCount(), 0);
    // MoveFirst on the empty table is allowed and changes nothing; only reading an item is a
    // fault.
    list->MoveFirst();
    EXPECT_TRUE(list->isEOF());
    EXPECT_TRUE(fails(Fault::HostCallFailed, "", [&] { list->Data(field::ListItemText); }));
}

TEST_F(HostConformance, AnotherScopeStartsAtItsFirstItem)
{
    start();
    const auto list = database().ListTable();
    std::int16_t scope = host::scope::Products;
    list->SetScope(scope);
    // Moves to the second product first; if SetScope kept the cursor's position, the read below
    // would give Renewal instead of New.
    list->MoveNext();
    scope = host::scope::Types;
    list->SetScope(scope);
    EXPECT_EQ(list->Data(field::ListItemText).toText(), "New");
    EXPECT_EQ(list->RecordCount(), 2);
}

// A count that needs more than 16 bits is given whole.
TEST_F(HostConformance, ALongListIsCountedWhole)
{
    host::DatabaseContent content;
    // 40000 is above 32767, the largest signed 16-bit number; a count squeezed into that type
    // would come out as -25536.
    for (int i = 0; i < 40000; ++i)
        content.competitors.push_back("Rival " + std::to_string(i));
    start(content);
    const auto list = database().ListTable();
    std::int16_t scope = host::scope::Competitors;
    list->SetScope(scope);
    EXPECT_EQ(list->RecordCount(), 40000);
    EXPECT_EQ(list->Data(field::ListItemText).toText(), "Rival 0");
}

// The objects of a run that got as far as showing its view, for the faults table to use after
// something happened to the host or to them.
struct ProgramObjects {
    std::shared_ptr<host::HostConnector> connector;
    std::shared_ptr<host::Application> app;
    std::shared_ptr<host::ViewCollection> views;
    std::shared_ptr<host::ContactView> view;
    std::shared_ptr<host::Database> database;
    std::shared_ptr<host::DropDownListTable> list;
    std::shared_ptr<host::ContactTable> contacts;
    std::shared_ptr<host::Table> sales;
    std::string lookupFile;
};

// What happens between building the objects and making the call. CloseTheDatabase acts on the
// host, whereas CloseTheObject closes only the program's own database object.
enum class Before { Nothing, CloseTheDatabase, StopTheHost, CloseTheObject };

struct FaultCase {
    std::string name;
    Before before;
    std::function<void(ProgramObjects&)> call;
    int fault;
    // Compared as a part of the description, not as the whole of it.
    std::string mentions; // "" where a host in another process cannot pass its own words on
    friend void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }
};

class HostFaults : public HostConformance, public testing::WithParamInterface<FaultCase> {};

TEST_P(HostFaults, FailTheCall)
{
    const FaultCase& c = GetParam();
    start();
    ProgramObjects objects;
    // The objects are made while everything still works, so that a later failure belongs to the
    // step in the switch or to the call itself. The connector is kept too, because some cases ask
    // it for new objects after the host has stopped.
    objects.connector = host().connector();
    objects.app = objects.connector->createApplication();
    objects.views = objects.app->Views();
    objects.view = objects.views->Create("CV", 1);
    // A database object of its own rather than the fixture's kept one, as a case may close it.
    objects.database = openDatabase();
    objects.list = objects.database->ListTable();
    objects.contacts = objects.database->Contact();
    objects.sales = objects.database->sales();
    objects.lookupFile = file("~currentLU.lku");
    switch (c.before) {
    case Before::Nothing:
        break;
    case Before::CloseTheDatabase:
        host().closeDatabase();
        break;
    case Before::StopTheHost:
        host().stop();
        break;
    case Before::CloseTheObject:
        objects.database->Close();
        break;
    }
    // The call runs inside fails, which checks both the fault number and the text; a call that
    // succeeds fails the test.
    EXPECT_TRUE(fails(c.fault, c.mentions, [&] { c.call(objects); }));
}

std::vector<FaultCase> faultCases()
{
    const int failed = Fault::HostCallFailed;
    const int notRunning = Fault::HostNotRunning;
    using O = ProgramObjects;
    // SetScope takes its argument by reference.
    const auto setScope = [](std::int16_t scope) {
        // The scope is captured by value because the returned function runs long after setScope
        // has returned. A captured copy is const inside the lambda, so SetScope is given a fresh
        // variable.
        return [scope](O& o) {
            std::int16_t chosen = scope;
            o.list->SetScope(chosen);
        };
    };
    // After StopTheHost the kind of call decides the fault: making a new object through the
    // connector gives notRunning, while using an object made earlier gives failed. After
    // CloseTheObject, tables obtained earlier report closed, but asking the closed database object
    // for a new table mentions OpenEx, just as one that was never opened does.
    return {
        {"OpenEx_with_a_path", Before::Nothing, [](O& o) { o.database->OpenEx("db"); }, failed,
         "OpenEx"},
        {"tables_before_OpenEx", Before::Nothing,
         [](O& o) { o.connector->createDatabase()->sales(); }, failed, "OpenEx"},
        {"scope_0", Before::Nothing, setScope(0),
         failed, "Invalid scope"},
        {"scope_4", Before::Nothing, setScope(4),
         failed, "Invalid scope"},
        {"scope_minus_1", Before::Nothing, setScope(-1),
         failed, "Invalid scope"},

        {"no_database_OpenEx", Before::CloseTheDatabase,
         [](O& o) { o.connector->createDatabase()->OpenEx(""); }, failed, "No database is open"},
        {"no_database_SaveCurrentLookup", Before::CloseTheDatabase,
         [](O& o) { o.app->SaveCurrentLookup(o.lookupFile); }, failed, "No database is open"},
        {"no_database_CreateLookup", Before::CloseTheDatabase,
         [](O& o) {
             // One contact ID in the usual twelve characters, so that the closed database is what
             // the call fails on.
             std::string ids = "ZZZZZZ000001";
             o.view->CreateLookup(ids);
         },
         failed, "No database is open"},

        {"closed_object_sales_Data", Before::CloseTheObject,
         [](O& o) { o.sales->Data(field::SaleId); }, failed, "closed"},
        {"closed_object_MoveFirst", Before::CloseTheObject, [](O& o) { o.contacts->MoveFirst(); },
         failed, "closed"},
        {"closed_object_SetScope", Before::CloseTheObject,
         setScope(host::scope::Types), failed,
         "closed"},
        {"closed_object_new_table", Before::CloseTheObject, [](O& o) { o.database->sales(); },
         failed, "OpenEx"},

        {"stopped_createApplication", Before::StopTheHost,
         [](O& o) { o.connector->createApplication(); }, notRunning,
         "ActiveX component can't create object"},
        {"stopped_createDatabase", Before::StopTheHost,
         [](O& o) { o.connector->createDatabase(); }, notRunning,
         "ActiveX component can't create object"},
        {"stopped_IsDBOpen", Before::StopTheHost, [](O& o) { o.app->IsDBOpen(); }, failed, ""},
        {"stopped_OpenFile", Before::StopTheHost, [](O& o) { o.app->OpenFile(""); }, failed, ""},
        {"stopped_Views", Before::StopTheHost, [](O& o) { o.app->Views(); }, failed, ""},
        {"stopped_Command", Before::StopTheHost, [](O& o) { o.app->Command(701); }, failed, ""},
        {"stopped_SaveCurrentLookup", Before::StopTheHost,
         [](O& o) { o.app->SaveCurrentLookup(o.lookupFile); }, failed, ""},
        {"stopped_Create", Before::StopTheHost, [](O& o) { o.views->Create("CV", 1); }, failed,
         ""},
        {"stopped_SetActiveTab", Before::StopTheHost,
         [](O& o) { o.view->SetActiveTab("Sales/Opportunities"); }, failed, ""},
    };
}

// faultCases runs once as the suite is set up, before any host starts, so its rows may hold only
// functions and plain values, not host objects.
INSTANTIATE_TEST_SUITE_P(Sample, HostFaults, testing::ValuesIn(faultCases()),
                         caseName<FaultCase>);

// The database object that a host hands out is the program's own: closing it leaves the host's
// database open for the next one.
TEST_F(HostConformance, ClosingTheDatabaseObjectKeepsTheHostsDatabaseOpen)
{
    start();
    // Opened apart from the fixture's kept object, so the second one really is a new connection to
    // the host's database. Reading all four sales of the sample content through it shows more than
    // IsDBOpen alone: the records are still reachable.
    const auto first = openDatabase();
    first->Close();
    EXPECT_TRUE(application()->IsDBOpen());
    const auto next = openDatabase();
    EXPECT_EQ(readAll(*next->sales(), field::SaleId).size(), 4u);
}

} // namespace

/*
 * Compares the two renderings of a SessionState with their complete expected output, so a changed
 * space or word fails a test. StateReport::json needs the state alone, while StateReport::text
 * also looks up names and sales in a database and cuts its lists by ReportLimits. The tests start
 * from runningState, add the views and commands they need, and pass smallDatabase where contacts
 * are to be listed.
 */
#include "StateReport.h"

#include "QtSampleContent.h"
#include "TestMain.h"

using host::DatabaseContent;
using cmhost::SessionState;
using cmhost::ViewState;
using cmhost::cli::ReportLimits;
using cmhost::cli::StateReport;

namespace {

// Bob Stone has three sales, with Ann Lee's only one between them, and Cleo Park has none. The
// expected texts depend on this table order and on which values are missing.
DatabaseContent smallDatabase()
{
    using sample::contact;
    using sample::sale;
    DatabaseContent content;
    content.contacts = {contact("PPPPPP000001", "Ann Lee", "Acme"),
                        contact("QQQQQQ000002", "Bob Stone"),
                        contact("RRRRRR000003", "Cleo Park", "Brightwater")};
    content.sales = {
        sale("S00000000001", "QQQQQQ000002")
            .product("Widget")
            .stage("Prospect")
            .amount(1200.5)
            .close(2024, 2, 29),
        sale("S00000000002", "PPPPPP000001").product("Service Plan").amount(80),
        sale("S00000000003", "QQQQQQ000002")
            .product("Gadget")
            .stage("Negotiation")
            .amount(15000)
            .close(2025, 7, 1, 9, 30),
        sale("S00000000004", "QQQQQQ000002")
            .product("Widget")
            .stage("Proposal")
            .amount(99.99)
            .close(2025, 1, 2),
    };
    return content;
}

// Views and commands stay empty here, so a test that adds none sees how their absence is reported.
SessionState runningState()
{
    SessionState state;
    state.running = true;
    state.openDatabase = "/data/team.sqlite";
    state.currentLookup = {"QQQQQQ000002", "PPPPPP000001"};
    return state;
}

} // namespace

class TestStateReport : public QObject {
    Q_OBJECT

private slots:
    void jsonHasTheHostsWholeState()
    {
        SessionState state = runningState();
        // Both views have the same type and differ in the tab: the missing one must become null,
        // not an empty text, and the views keep their order.
        state.views = {{"CV", std::nullopt, {"PPPPPP000001"}},
                       {"CV", "Sales/Opportunities", {"QQQQQQ000002", "PPPPPP000001"}}};
        state.commands = {701};
        // The pieces are joined into one literal, so the expected JSON is a single line without
        // spaces or a final line break.
        QCOMPARE(StateReport::json(state),
                 std::string(R"({"running":true,"open":"/data/team.sqlite",)"
                             R"("current_lookup":["QQQQQQ000002","PPPPPP000001"],)"
                             R"("views":[{"type":"CV","active_tab":null,"contacts":["PPPPPP000001"]},)"
                             R"({"type":"CV","active_tab":"Sales/Opportunities",)"
                             R"("contacts":["QQQQQQ000002","PPPPPP000001"]}],"commands":[701]})"));
    }

    // A default state still writes each key: the missing database as null, the lists as [], so
    // that a consumer need not test whether a key exists.
    void jsonOfAStoppedHost()
    {
        QCOMPARE(StateReport::json(SessionState{}),
                 std::string(R"({"running":false,"open":null,"current_lookup":[],"views":[],)"
                             R"("commands":[]})"));
    }

    void textListsSalesUnderContactsOnTheSalesTab()
    {
        SessionState state = runningState();
        // The last view is the newest. The first one is only counted, in "2 views", and its
        // contacts are not listed for it.
        state.views = {{"CV", std::nullopt, {"RRRRRR000003"}},
                       {"CV", "Sales/Opportunities",
                        {"QQQQQQ000002", "PPPPPP000001", "RRRRRR000003", "ZZZZZZ000009"}}};
        state.commands = {701};
        const auto database = smallDatabase();
        ReportLimits limits;
        // Bob's sales in table order are 1, 3 and 4; a limit of 2 shows the first two and turns
        // the third into "... and 1 more sale/opportunity".
        limits.salesPerContact = 2;
        // Column widths are worked out for each contact's table: "Service Plan" widens Ann's
        // Product column but not Bob's. Amounts are right-aligned with two decimals, missing
        // values become "-", and the time is shown for 09:30 but not for a close date given
        // without one. An ID that the database lacks keeps its line instead of being dropped.
        QCOMPARE(StateReport::text(state, &database, limits),
                 std::string("The host is running.\n"
                             "Open database: /data/team.sqlite\n"
                             "Current lookup: 2 contacts\n"
                             "Commands received: 701\n"
                             "Newest contact view (2 views since the host started): active tab "
                             "\"Sales/Opportunities\", 4 contacts\n"
                             "  QQQQQQ000002  Bob Stone\n"
                             "      Product  Stage          Amount  Close date\n"
                             "      Widget   Prospect      1200.50  2024-02-29\n"
                             "      Gadget   Negotiation  15000.00  2025-07-01 09:30:00\n"
                             "      ... and 1 more sale/opportunity\n"
                             "  PPPPPP000001  Ann Lee, Acme\n"
                             "      Product       Stage  Amount  Close date\n"
                             "      Service Plan  -       80.00  -\n"
                             "  RRRRRR000003  Cleo Park, Brightwater\n"
                             "      no sales/opportunities\n"
                             "  ZZZZZZ000009  (not in the open database)\n"
                             "      no sales/opportunities\n"));
    }

    void textOnAnotherTabListsContactsOnly()
    {
        SessionState state = runningState();
        // The view's order is the reverse of nothing in the database: Cleo comes before Ann here,
        // and the report must follow the view.
        state.views = {{"CV", std::nullopt,
                        {"RRRRRR000003", "PPPPPP000001", "QQQQQQ000002"}}};
        const auto database = smallDatabase();
        ReportLimits limits;
        // The limit shortens the list but not the count above it: the line says 3 contacts, two
        // are listed, and Bob becomes "1 more contact". Ann's sale stays out because the sales tab
        // is not active.
        limits.contacts = 2;
        QCOMPARE(StateReport::text(state, &database, limits),
                 std::string("The host is running.\n"
                             "Open database: /data/team.sqlite\n"
                             "Current lookup: 2 contacts\n"
                             "Commands received: none\n"
                             "Newest contact view (1 view since the host started): active tab "
                             "none, 3 contacts\n"
                             "  RRRRRR000003  Cleo Park, Brightwater\n"
                             "  PPPPPP000001  Ann Lee, Acme\n"
                             "  ... and 1 more contact\n"));
    }

    void textWithoutViewsOrHost()
    {
        SessionState state = runningState();
        state.openDatabase.reset();
        state.currentLookup.clear();
        // With no view there are no contacts to look up, which is why the null database below is
        // enough.
        QVERIFY(!StateReport::needsDatabase(state));
        QCOMPARE(StateReport::text(state, nullptr),
                 std::string("The host is running.\n"
                             "Open database: none\n"
                             "Current lookup: 0 contacts\n"
                             "Commands received: none\n"
                             "No contact view.\n"));
        // For a stopped host the text ends after its first line; the database, lookup and command
        // lines are left out.
        QCOMPARE(StateReport::text(SessionState{}, nullptr),
                 std::string("The host is not running.\n"));
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestStateReport)
#include "tst_StateReport.moc"

#include "CaseName.h"
#include "SampleContent.h"
#include "ServerSession.h"

#include "app/LookupRun.h"
#include "conditions/IdString.h"
#include "conditions/LookupMode.h"
#include "conditions/RunMonitor.h"
#include "host/Fault.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// The show of a run whose host changed between the reading of the sales and the show, with the
// host in another process, reached through automation: the run ends as it does with the host in
// process. The user is never left with a view that the fault does not tell of: a closed database
// is caught before the host changes anything, and the run says so; a lookup the host refuses
// (its own error for a refusal) is the host's fault, whose text says that the host now shows a
// new, empty view.

namespace {

using namespace sample;
using serverSession::utf8;
using serverSession::utf8Argument;

const auto* const registration =
    testing::AddGlobalTestEnvironment(new serverSession::Registration);

// The contacts `contactIds`, one sale each, as the content the control object builds next.
void buildContent(const DispatchRef& control, const Ids& contactIds)
{
    control.mustCall(L"NewContent");
    int sale = 0;
    for (const std::string& id : contactIds) {
        control.mustCall(L"AddContact",
                         {utf8Argument(id), utf8Argument("Contact " + id), utf8Argument("")});
        char saleId[16];
        std::snprintf(saleId, sizeof saleId, "SALE%08d", ++sale);
        control.mustCall(L"AddSale",
                         {utf8Argument(saleId), utf8Argument(id), emptyArgument(), emptyArgument(),
                          emptyArgument(), emptyArgument(), emptyArgument(), emptyArgument(),
                          emptyArgument(), emptyArgument()});
    }
}

enum class Change { CloseDatabase, OpenAnother, DeleteContact };

struct ChangeCase {
    std::string name;
    Change change;
    // Part of the fault's text; empty when the show ends without a fault, the host left as it
    // was.
    std::string mentioned;
    // Whether the host has opened a view (then empty) and received the command before it.
    bool viewShown;
    friend void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }
};

class ShowAfterHostChange : public testing::TestWithParam<ChangeCase> {
protected:
    void TearDown() override { app::setHostConnector(nullptr); }
};

TEST_P(ShowAfterHostChange, EndsWithTheUserTold)
{
    const ChangeCase& c = GetParam();
    DispatchRef control = createControl();
    ASSERT_TRUE(control);
    buildContent(control, {P, Q, R});
    control.mustCall(L"ServeContent");
    app::setHostConnector(serverSession::programConnector());

    app::LookupRun run;
    ASSERT_TRUE(run.attach());
    run.load([] { return std::string(); });
    const conditions::IdString found =
        run.collectAllContacts(conditions::LookupMode::Replace, conditions::unmonitored())
            .contactIds;
    ASSERT_EQ(found.ids(), (Ids{P, Q, R}));

    switch (c.change) {
    case Change::CloseDatabase:
        control.mustCall(L"CloseDatabase");
        break;
    case Change::OpenAnother:
        buildContent(control, {S});
        control.mustCall(L"OpenOtherDatabase", {utf8Argument("other")});
        break;
    case Change::DeleteContact:
        control.mustCall(L"DeleteContact", {utf8Argument(Q)});
        break;
    }

    std::string description;
    try {
        const auto shown = run.show(found);
        EXPECT_TRUE(c.mentioned.empty()) << "the show did not fault";
        EXPECT_EQ(shown, app::LookupRun::ShowResult::DatabaseClosed);
    } catch (const host::Fault& fault) {
        EXPECT_EQ(fault.number(), host::Fault::HostCallFailed);
        description = fault.description();
    }
    EXPECT_NE(description.find(c.mentioned), std::string::npos) << description;
    const bool toldOfEmptyView =
        description.find("the host now shows a new, empty contact view") != std::string::npos;
    EXPECT_EQ(toldOfEmptyView, c.viewShown) << description;
    EXPECT_EQ(run.hasBegunShowing(), c.viewShown);

    if (c.viewShown) {
        ASSERT_EQ(control.number(L"ViewCount"), 1);
        EXPECT_EQ(utf8(control.text(L"ViewContacts", {int32Argument(0)})), "");
        ASSERT_EQ(control.number(L"CommandCount"), 1);
        EXPECT_EQ(control.number(L"CommandAt", {int32Argument(0)}), 701);
    } else {
        EXPECT_EQ(control.number(L"ViewCount"), 0);
        EXPECT_EQ(control.number(L"CommandCount"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ShowAfterHostChange,
    testing::Values(
        ChangeCase{"database_closed", Change::CloseDatabase, "", false},
        ChangeCase{"another_database_opened", Change::OpenAnother,
                   "Unknown contact ID \"" + P + "\"", true},
        ChangeCase{"a_contact_deleted", Change::DeleteContact, "Unknown contact ID \"" + Q + "\"",
                   true}),
    caseName<ChangeCase>);

} // namespace

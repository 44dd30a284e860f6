#include "CaseName.h"
#include "SampleConditions.h"
#include "SampleData.h"
#include "ScratchFolder.h"
#include "ServerSession.h"

#include "conditions/CollectContactsWithSales.h"
#include "conditions/CombineWithCurrentLookup.h"
#include "conditions/ContactsMeetingConditions.h"
#include "host/RecordingHost.h"
#include "host/automation/Utf16Text.h"
#include "host/memory/MemoryHost.h"
#include "host/memory/MemoryHostConnector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

// Lookups through the core against the test automation server, beside the same lookups in process
// against the memory host on the same content. The memory host behaves as the stand-in host does
// (the conformance table holds both to that), so what holds here against it holds against the
// stand-in too.

namespace {

using conditions::ConditionSet;
using conditions::IdString;
using conditions::LookupMode;

const auto* const registration =
    testing::AddGlobalTestEnvironment(new serverSession::Registration);

const sampledata::SampleParameters Demo{120, 700, 11};

// A lookup as the program runs one: attach, read the sales table, combine with the lookup the
// host had, show the result, release in the program's order.
IdString runLookup(host::HostConnector& connector, std::optional<ConditionSet> conditions,
                   LookupMode mode, const std::string& savedLookup)
{
    IdString shown;
    {
        auto app = connector.createApplication();
        app->OpenFile("");
        auto views = app->Views();
        EXPECT_TRUE(app->IsDBOpen());
        auto database = connector.createDatabase();
        database->OpenEx("");
        const auto list = database->ListTable();
        auto contacts = database->Contact();
        if (mode != LookupMode::Replace)
            app->SaveCurrentLookup(savedLookup);
        const auto sales = database->sales();
        IdString found = conditions ? conditions::contactsMeetingConditions(*conditions, *sales)
                                    : conditions::collectContactsWithSales(*sales);
        shown = conditions::CombineWithCurrentLookup(found, mode, *contacts, savedLookup);

        app->Command(701);
        auto view = views->Create("CV", 1);
        std::string lookupText = shown.text();
        view->CreateLookup(lookupText);
        view->SetActiveTab("Sales/Opportunities");

        view.reset();
        views.reset();
        app.reset();
        contacts.reset();
        database->Close();
        database.reset();
    }
    return shown;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

bool isNameLookup(const std::string& line)
{
    return line.find(".GetIDsOfNames(") != std::string::npos;
}

// No member is looked up by name more often than objects of its kind were handed out (each is
// released once), however many records a scan reads.
void expectNameLookupsOncePerObject(const std::vector<std::string>& record)
{
    std::map<std::string, int> lookups;
    std::map<std::string, int> objects;
    for (const std::string& line : record) {
        const std::string object = line.substr(0, line.find('.'));
        if (isNameLookup(line)) {
            std::string member = line.substr(line.find('('));
            for (char& c : member)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            ++lookups[object + member];
        } else if (line == object + ".Release()") {
            ++objects[object];
        }
    }
    EXPECT_FALSE(lookups.empty());
    for (const auto& [member, count] : lookups) {
        const std::string object = member.substr(0, member.find('('));
        EXPECT_LE(count, objects[object]) << member;
    }
}

struct LookupCase {
    std::string name;
    std::optional<ConditionSet> conditions;
    LookupMode mode;
    friend void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.name; }
};

class LookupThroughAutomation : public testing::TestWithParam<LookupCase> {};

TEST_P(LookupThroughAutomation, FindsAndCallsAsInProcess)
{
    const LookupCase& c = GetParam();
    const ScratchFolder folder;
    const std::string savedLookup = folder.file("~currentLU.lku");

    auto memoryHost =
        std::make_shared<memoryhost::MemoryHost>(sampledata::SampleData::generate(Demo));
    host::RecordingHost recording(std::make_shared<memoryhost::MemoryHostConnector>(memoryHost));
    const IdString inProcess = runLookup(recording, c.conditions, c.mode, savedLookup);

    DispatchRef control = createControl();
    ASSERT_TRUE(control);
    serverSession::serveDemo(control, Demo);
    const IdString throughAutomation =
        runLookup(*serverSession::programConnector(), c.conditions, c.mode, savedLookup);
    const auto record = lines(*automation::toUtf8(control.text(L"CallRecord")));

    EXPECT_EQ(throughAutomation.ids(), inProcess.ids());
    EXPECT_GT(inProcess.count(), 0u);
    if (c.conditions) {
        EXPECT_LT(inProcess.count(), Demo.contacts) << "conditions that pass everyone prove little";
    }

    std::vector<std::string> calls;
    std::copy_if(record.begin(), record.end(), std::back_inserter(calls),
                 [](const std::string& line) { return !isNameLookup(line); });
    EXPECT_EQ(calls, recording.calls());
    expectNameLookupsOncePerObject(record);
}

// Products sold to some contacts, and amounts in a range.
ConditionSet listAndRange()
{
    const host::DatabaseContent content = sampledata::SampleData::generate(Demo);
    ConditionSet set =
        sample::listCondition("Products", {content.products.at(0), content.products.at(1)}, true);
    set.intApplySecond = 1;
    set.strCondField[1] = "Amounts";
    set.strCondMin[1] = "1000";
    set.strCondMax[1] = "40000";
    return set;
}

INSTANTIATE_TEST_SUITE_P(
    Demo, LookupThroughAutomation,
    testing::Values(LookupCase{"all_contacts", std::nullopt, LookupMode::Replace},
                    LookupCase{"conditions_narrowed", listAndRange(), LookupMode::Narrow}),
    caseName<LookupCase>);

} // namespace

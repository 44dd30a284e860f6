// The lookups of every kind that cost most on a host in another process, through automation
// against the test automation server, beside the same lookups in process against the memory host
// on the same content:
//
//     wine bench_automation_lookups.exe [records [case...]]
//
// records: 10000 when not given; cases: all_contacts list_one all_items two_conditions, every one
// when none is given (through automation a run of a few hundred thousand calls takes minutes).
// Run it from the server's build folder (it registers the server there for its own run and
// unregisters it at the end). The content is the sample database of bench_conditions: seed 1, one
// contact per three sales records. Each case is one run as the program makes it up to the show:
// the conditions tested against the sales table, the result combined with the current lookup,
// and what the program asks of the host before it shows the contacts (whether it still has a
// database open). Prints one line per case and host:
//   case=NAME host=in-process|automation records=N host_calls=N wall_s=... us_per_call=...
//        contacts=N checksum=N
// host_calls   every call the run makes, as bench_conditions' call recorder counts them, and the
//              look at the host before the show;
// server_calls (automation only) the calls the server heard, from its own record, name look-ups
//              and releases left out: the count checked from the other side;
// wall_s       wall-clock seconds of the one run: a call through automation mostly waits for the
//              other process, which processor time of this one would not show;
// contacts, checksum  what was found, so that two builds can be seen to find the same.

#include "CallRecorder.h"
#include "ConditionCases.h"
#include "SampleData.h"
#include "ServerSession.h"

#include "conditions/IdString.h"
#include "host/HostConnector.h"
#include "host/automation/Utf16Text.h"
#include "host/memory/MemoryHost.h"
#include "host/memory/MemoryHostConnector.h"

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The cases whose cost differs by kind: no condition, one condition, all of three items, two
// conditions.
const std::vector<std::string> EveryCase{"all_contacts", "list_one", "all_items",
                                         "two_conditions"};

struct LookupFigures {
    std::size_t hostCalls = 0;
    double wallSeconds = 0;
    std::size_t contacts = 0;
    std::uint64_t checksum = 0;
};

std::uint64_t checksumOf(const conditions::IdString& found)
{
    std::uint64_t sum = 0;
    for (const char c : found.text())
        sum = sum * 131 + static_cast<unsigned char>(c);
    return sum;
}

// What the run asks of the host between its reading and the show; gives the calls it made that
// the call recorder does not see.
std::size_t lookBeforeTheShow(host::Application& application, host::ContactTable&,
                              const conditions::IdString&)
{
    application.IsDBOpen();
    return 1;
}

// One run of `benchCase`; `runStarts` and `runEnded` are called just before and after it, the
// host's objects attached.
LookupFigures runCase(const bench::ConditionCase& benchCase, host::HostConnector& connector,
                      const std::function<void()>& runStarts = [] {},
                      const std::function<void()>& runEnded = [] {})
{
    const auto application = connector.createApplication();
    const auto database = connector.createDatabase();
    database->OpenEx("");
    const auto contacts = database->Contact();
    bench::CallRecorder recorder(*database, *contacts);
    LookupFigures figures;
    runStarts();
    const auto start = std::chrono::steady_clock::now();
    const conditions::IdString found =
        benchCase.run(recorder.database(), recorder.contacts(), std::string());
    const std::size_t unrecorded = lookBeforeTheShow(*application, recorder.contacts(), found);
    figures.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    runEnded();
    figures.hostCalls = recorder.callCount() + unrecorded;
    figures.contacts = found.count();
    figures.checksum = checksumOf(found);
    database->Close();
    return figures;
}

void print(const std::string& name, const char* host, std::uint64_t records,
           const LookupFigures& figures, const std::string& more = {})
{
    std::printf("case=%s host=%s records=%llu host_calls=%zu%s wall_s=%.3f us_per_call=%.2f "
                "contacts=%zu checksum=%llu\n",
                name.c_str(), host, static_cast<unsigned long long>(records), figures.hostCalls,
                more.c_str(), figures.wallSeconds,
                1e6 * figures.wallSeconds / double(figures.hostCalls), figures.contacts,
                static_cast<unsigned long long>(figures.checksum));
    std::fflush(stdout);
}

// The calls in the server's record, name look-ups and releases left out.
std::size_t serverCalls(const std::string& callRecord)
{
    std::istringstream lines(callRecord);
    std::size_t calls = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(".GetIDsOfNames(") == std::string::npos
            && line.find(".Release()") == std::string::npos)
            ++calls;
    }
    return calls;
}

} // namespace

int main(int argc, char** argv)
{
    const std::uint64_t records = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10000;
    const std::vector<std::string> caseNames =
        argc > 2 ? std::vector<std::string>(argv + 2, argv + argc) : EveryCase;
    const sampledata::SampleParameters demo{records / 3 > 0 ? records / 3 : 1, records, 1};
    std::printf("# sample database: seed %llu, %llu contacts, %llu sales records\n",
                static_cast<unsigned long long>(demo.seed),
                static_cast<unsigned long long>(demo.contacts),
                static_cast<unsigned long long>(demo.sales));
    for (const std::string& name : caseNames) {
        try {
            std::printf("# %s: %s\n", name.c_str(), bench::conditionCase(name).choice.c_str());
        } catch (const std::invalid_argument&) {
            std::fprintf(stderr, "no case %s\n", name.c_str());
            return 2;
        }
    }

    auto memoryHost =
        std::make_shared<memoryhost::MemoryHost>(sampledata::SampleData::generate(demo));
    memoryhost::MemoryHostConnector inProcess(memoryHost);
    for (const std::string& name : caseNames)
        print(name, "in-process", records, runCase(bench::conditionCase(name), inProcess));

    serverSession::Registration registration;
    registration.SetUp();
    {
        DispatchRef control = createControl();
        serverSession::serveDemo(control, demo);
        const auto connector = serverSession::programConnector();
        auto started = connector->createDatabase(); // the server starts outside the figures
        for (const std::string& name : caseNames) {
            std::size_t heard = 0;
            const LookupFigures figures = runCase(
                bench::conditionCase(name), *connector,
                [&control] { control.mustCall(L"ClearCallRecord"); },
                [&control, &heard] {
                    heard = serverCalls(*automation::toUtf8(control.text(L"CallRecord")));
                });
            print(name, "automation", records, figures,
                  " server_calls=" + std::to_string(heard));
        }
    }
    registration.TearDown();
    return 0;
}

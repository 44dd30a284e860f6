// Counts the host calls of the main dialog's Find, of the OK that follows an unchanged Find, and of
// `orvalen lookup --explain`, over sample host databases of 10^4 to 10^6 sales records (about
// three per contact, every contact in the current lookup). The dialog and the command make these
// calls through the one lookup run, which this program drives without either. Prints one line per
// case and size:
//   case=find_NAME records=N host_calls=N per_record=...
//       Find (the collect of the run) of the condition case NAME of bench_conditions
//   case=ok_after_find_NAME records=N host_calls=N
//       the OK after it: the show alone, from the check of the open database to SetActiveTab
//   case=explain_NAME records=N host_calls=N per_record=... contact_records=K seconds=...
//       peak_mb=...
//       --explain of the contact in the middle of the contact table with --mode add: the pass
//       over the sales table, and the walk of the current lookup up to the contact
// host_calls counts every call on the host's objects after the load, the fetching of the sales
// table and the loading of the saved lookup included; per_record is host_calls per sales record.
// seconds (processor seconds) and peak_mb (peak resident memory) are those of a fresh process
// that runs that one explanation once, as the command does. Runs with no arguments; everything it
// needs lives in a temporary folder it removes again.

#include "BenchmarkSupport.h"
#include "ConditionCases.h"
#include "ProcessFigures.h"

#include "app/HostObjects.h"
#include "app/LookupRun.h"
#include "host/RecordingHost.h"
#include "host/Utf8Path.h"
#include "host/cmhost/CmHostConnector.h"
#include "host/cmhost/Session.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* ExplainArgument = "--explain-once";
const std::vector<std::string> CaseNames{"all_contacts", "list_one", "two_conditions"};

// A host that counts the calls made through it. The recording host keeps a line per call, which
// at 10^6 records would take gigabytes: the lines go as they come.
struct CountingHost {
    explicit CountingHost(const fs::path& sessionFolder)
        : log(std::make_shared<host::CallLog>())
        , recording(std::make_shared<host::RecordingHost>(
              std::make_shared<cmhost::CmHostConnector>(sessionFolder), log,
              [this](const std::string&, const std::string&) {
                  ++calls;
                  if (log->size() > 4096)
                      log->clear();
              }))
    {
    }

    std::shared_ptr<host::CallLog> log;
    std::shared_ptr<host::RecordingHost> recording;
    std::uint64_t calls = 0;
};

fs::path sessionFolderIn(const fs::path& folder)
{
    return folder / "session";
}

// A run attached and loaded as the dialog's is, its saved lookup in `folder`.
void attachAndLoad(app::LookupRun& run, const fs::path& folder)
{
    if (!run.attach())
        throw std::runtime_error("the sample host has no database open");
    const std::string savedLookup = host::utf8FromPath(folder / "~currentLU.lku");
    run.load([savedLookup] { return savedLookup; });
}

std::optional<conditions::ConditionSet> conditionsOf(const std::string& name)
{
    return bench::conditionCase(name).conditions;
}

// The contact in the middle of the sample's contact table.
std::string middleContact(std::uint64_t records)
{
    const std::uint64_t number = records / 3 / 2;
    std::string id(12, '0');
    id.front() = 'C';
    const std::string digits = std::to_string(number);
    id.replace(id.size() - digits.size(), digits.size(), digits);
    return id;
}

void findThenOk(const fs::path& folder, std::uint64_t records, const std::string& name)
{
    CountingHost counting(sessionFolderIn(folder));
    app::setHostConnector(counting.recording);
    app::LookupRun run;
    attachAndLoad(run, folder);
    std::optional<conditions::ConditionSet> conditions = conditionsOf(name);

    counting.calls = 0;
    const conditions::LookupOutcome outcome =
        conditions ? run.collectContactsMeeting(*conditions, conditions::LookupMode::Replace,
                                                conditions::unmonitored())
                   : run.collectAllContacts(conditions::LookupMode::Replace,
                                            conditions::unmonitored());
    run.releaseSalesTable();
    const std::uint64_t findCalls = counting.calls;
    std::printf("case=find_%s records=%llu host_calls=%llu per_record=%.3f\n", name.c_str(),
                static_cast<unsigned long long>(records),
                static_cast<unsigned long long>(findCalls), double(findCalls) / double(records));

    counting.calls = 0;
    if (!outcome.contactIds.empty()
        && run.show(outcome.contactIds) != app::LookupRun::ShowResult::Shown)
        std::fprintf(stderr, "the host was left as it was\n");
    std::printf("case=ok_after_find_%s records=%llu host_calls=%llu\n", name.c_str(),
                static_cast<unsigned long long>(records),
                static_cast<unsigned long long>(counting.calls));
    std::fflush(stdout);
    run.release();
    app::setHostConnector(nullptr);
}

// The explanation as the command makes it, in this process alone, for its peak memory.
int explainOnce(const fs::path& folder, std::uint64_t records, const std::string& name)
{
    CountingHost counting(sessionFolderIn(folder));
    app::setHostConnector(counting.recording);
    app::LookupRun run;
    attachAndLoad(run, folder);
    std::optional<conditions::ConditionSet> conditions = conditionsOf(name);
    const std::string contact = middleContact(records);

    counting.calls = 0;
    const double start = bench::processorSeconds();
    const conditions::ContactExplanation explanation = run.explainContact(
        contact, conditions ? &*conditions : nullptr, conditions::unmonitored());
    bool known = !explanation.records.empty();
    if (!known)
        known = run.databaseHasContact(contact, conditions::unmonitored());
    const bool inCurrent = run.currentLookupHas(contact, conditions::unmonitored());
    const double seconds = bench::processorSeconds() - start;
    run.release();
    app::setHostConnector(nullptr);
    if (!known || !inCurrent)
        throw std::runtime_error("the sample's contact " + contact + " was not met");
    std::printf("case=explain_%s records=%llu host_calls=%llu per_record=%.3f contact_records=%zu "
                "seconds=%.3f peak_mb=%.1f\n",
                name.c_str(), static_cast<unsigned long long>(records),
                static_cast<unsigned long long>(counting.calls),
                double(counting.calls) / double(records), explanation.records.size(), seconds,
                bench::peakResidentMegabytes());
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 5 && std::string(argv[1]) == ExplainArgument)
            return explainOnce(argv[2], std::stoull(argv[3]), argv[4]);

        const bench::TemporaryFolder scratch;
        for (const std::uint64_t records : {10'000ull, 100'000ull, 1'000'000ull}) {
            const fs::path folder = scratch.path() / std::to_string(records);
            fs::create_directories(folder);
            const fs::path file =
                bench::makeSampleDatabase(folder / "sample.sqlite", records, records / 3);
            // The host opens it with every contact as its current lookup.
            cmhost::Session(sessionFolderIn(folder)).open(file);
            for (const std::string& name : CaseNames)
                findThenOk(folder, records, name);
            // Each OK made its contacts the current lookup: every contact is again.
            cmhost::Session(sessionFolderIn(folder)).open(file);
            for (const std::string& name : CaseNames) {
                std::fputs(bench::runChild(bench::thisProgram(),
                                           {ExplainArgument, folder.string(),
                                            std::to_string(records), name})
                               .c_str(),
                           stdout);
                std::fflush(stdout);
            }
        }
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_find_and_explain: %s\n", error.what());
        return EXIT_FAILURE;
    }
}

// Times the lookup run of every kind of condition, and the all-contacts lookup, over sample host
// databases of 10^3 to 10^6 sales records (about three per contact, seed 1), from fetching the
// sales table to the combined contact IDs as the host gets them (their repeats dropped: the
// count asks for that, as the show's text does). Prints one line per case and size:
//   case=NAME records=N host_calls=N seconds=... scan_seconds=... ratio=... peak_mb=...
// host_calls   every host call the run makes, as the call recorder counts them: fetching the
//              sales table, each MoveFirst, isEOF, Data and MoveNext, the loading of the saved
//              lookup and the walk of the contact table;
// seconds      the median of 5 runs;
// scan_seconds the median of 5 replays of the host calls that the run made, with nothing
//              evaluated: the host's own cost of the run (the host runs in-process);
// Both are processor seconds of the process, user and system: on a shared machine the wall
// clock would mostly measure the other processes.
// ratio        seconds / scan_seconds;
// peak_mb      the peak resident memory of a fresh process that runs that one case once.
//
// First it prints the memory that an IdString of 10^3 to 10^6 IDs holds, per ID:
//   idstring ids=N bytes_per_id=...
//
// With --substring it adds, for contrast, the same cases with ID membership by a plain substring
// search in the concatenated ID text, as case=NAME_substring (the median of up to 5 runs, one
// run once a run takes more than 5 s). A case stops at the first size where a run passes a
// minute; that run is cut off there and shows as seconds=>60.
//
// Everything it needs lives in a temporary folder it removes again.

#include "BenchmarkSupport.h"
#include "CallRecorder.h"
#include "ConditionCases.h"
#include "ProcessFigures.h"

#include "host/Fault.h"
#include "host/RecordingHost.h"
#include "host/Utf8Path.h"
#include "host/cmhost/CmHostConnector.h"
#include "host/cmhost/Session.h"

#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using bench::ConditionCase;

namespace {

constexpr int Runs = 5;
constexpr double SubstringLimitSeconds = 60;
constexpr double SubstringOneRunSeconds = 5;
constexpr const char* RunCaseArgument = "--run-case";
constexpr const char* SubstringProgram = "bench_conditions_substring";

double secondsSince(double start)
{
    return bench::processorSeconds() - start;
}

// Asks a run to stop once it has used more processor time than it may (looked at every 4096
// records).
class Deadline : public conditions::RunMonitor {
public:
    explicit Deadline(double seconds) : m_end(bench::processorSeconds() + seconds) {}
    void passStarted(std::string_view) override {}
    bool recordRead() override
    {
        return (++m_records & 4095) == 0 && bench::processorSeconds() > m_end;
    }

private:
    double m_end;
    std::uint64_t m_records = 0;
};

// The host as a run reaches it: the sample database open in a session of the benchmark's own,
// with the lookup that was current at start saved.
struct HostForRun {
    HostForRun(const fs::path& sessionFolder, const fs::path& lookupFile)
        : connector(sessionFolder), database(connector.createDatabase()),
          lookup(host::utf8FromPath(lookupFile))
    {
        database->OpenEx("");
        contacts = database->Contact();
    }

    cmhost::CmHostConnector connector;
    std::shared_ptr<host::Database> database;
    std::shared_ptr<host::ContactTable> contacts;
    std::string lookup;
};

// The places a child process needs, as arguments.
struct Places {
    fs::path session;
    fs::path lookup;
};

// The child's side: runs one case up to `runs` times and prints the median seconds, the number
// of runs and the contacts found; "stopped" when a run passed the deadline.
int runCaseInChild(int argc, char* argv[])
{
    if (argc != 7)
        throw std::invalid_argument("--run-case NAME SESSION LOOKUP RUNS DEADLINE");
    const ConditionCase& benchCase = bench::conditionCase(argv[2]);
    HostForRun host(argv[3], argv[4]);
    const int runs = std::stoi(argv[5]);
    const double deadline = std::stod(argv[6]);
    std::vector<double> seconds;
    std::size_t found = 0;
    for (int run = 0; run < runs; ++run) {
        Deadline monitor(deadline);
        const double start = bench::processorSeconds();
        try {
            found = benchCase.run(*host.database, *host.contacts, host.lookup, monitor).count();
        } catch (const conditions::RunStopped&) {
            std::printf("stopped peak_mb=%.1f\n", bench::peakResidentMegabytes());
            return 0;
        }
        seconds.push_back(secondsSince(start));
        if (seconds.back() > SubstringOneRunSeconds)
            break;
    }
    std::printf("seconds=%.6f runs=%zu contacts=%zu peak_mb=%.1f\n", bench::medianSeconds(seconds),
                seconds.size(), found, bench::peakResidentMegabytes());
    return 0;
}

// What a child that ran a case printed.
struct ChildFigures {
    bool stopped = false;
    double seconds = 0;
    std::size_t contacts = 0;
    double peakMegabytes = 0;
};

ChildFigures runInChild(const fs::path& program, const ConditionCase& benchCase,
                        const Places& places, int runs, double deadline)
{
    const std::string output =
        bench::runChild(program,
                        {RunCaseArgument, benchCase.name, places.session.string(),
                         places.lookup.string(), std::to_string(runs), std::to_string(deadline)});
    ChildFigures figures;
    std::size_t runsMade = 0;
    if (std::sscanf(output.c_str(), "stopped peak_mb=%lf", &figures.peakMegabytes) == 1)
        figures.stopped = true;
    else if (std::sscanf(output.c_str(), "seconds=%lf runs=%zu contacts=%zu peak_mb=%lf",
                         &figures.seconds, &runsMade, &figures.contacts, &figures.peakMegabytes)
             != 4)
        throw std::runtime_error("unexpected output of " + program.string() + ": " + output);
    return figures;
}

// The recording host's lines of the run, without the releases, which the compact recording
// leaves out: the two must agree call for call.
void checkRecording(const ConditionCase& benchCase, const Places& places,
                    const bench::CallRecorder& recorder)
{
    host::RecordingHost recording(std::make_shared<cmhost::CmHostConnector>(places.session));
    const auto database = recording.createDatabase();
    database->OpenEx("");
    const auto contacts = database->Contact();
    recording.clear();
    benchCase.run(*database, *contacts, host::utf8FromPath(places.lookup));
    std::vector<std::string> lines;
    for (const auto& line : recording.calls()) {
        if (line.find(".Release()") == std::string::npos)
            lines.push_back(line);
    }
    if (lines != recorder.lines())
        throw std::runtime_error(benchCase.name
                                 + ": the compact recording differs from the host's");
}

struct Figures {
    std::size_t hostCalls = 0;
    double seconds = 0;
    double scanSeconds = 0;
    std::size_t contacts = 0;
};

Figures timeCase(const ConditionCase& benchCase, HostForRun& host, bool checkAgainstHost,
                 const Places& places)
{
    bench::CallRecorder recorder(*host.database, *host.contacts);
    Figures figures;
    figures.contacts = benchCase.run(recorder.database(), recorder.contacts(), host.lookup).count();
    figures.hostCalls = recorder.callCount();
    if (checkAgainstHost)
        checkRecording(benchCase, places, recorder);

    std::vector<double> runSeconds, replaySeconds;
    // Alternate the two, so that a slower stretch of the machine hits both alike.
    for (int run = 0; run < Runs; ++run) {
        double start = bench::processorSeconds();
        benchCase.run(*host.database, *host.contacts, host.lookup).count();
        runSeconds.push_back(secondsSince(start));
        start = bench::processorSeconds();
        recorder.replay(*host.database, *host.contacts);
        replaySeconds.push_back(secondsSince(start));
    }
    figures.seconds = bench::medianSeconds(runSeconds);
    figures.scanSeconds = bench::medianSeconds(replaySeconds);
    return figures;
}

void printLine(const std::string& name, std::uint64_t records, std::size_t hostCalls,
               const std::string& seconds, double scanSeconds, const std::string& ratio,
               double peakMegabytes)
{
    std::printf("case=%s records=%llu host_calls=%zu seconds=%s scan_seconds=%.6f ratio=%s"
                " peak_mb=%.1f\n",
                name.c_str(), static_cast<unsigned long long>(records), hostCalls,
                seconds.c_str(), scanSeconds, ratio.c_str(), peakMegabytes);
    std::fflush(stdout);
}

std::string fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The substring contrast of one case at one size; false once the case has passed the limit.
bool contrast(const ConditionCase& benchCase, std::uint64_t records, const Figures& exact,
              const Places& places)
{
    const fs::path program = bench::thisProgram().parent_path() / SubstringProgram;
    const auto child = runInChild(program, benchCase, places, Runs, SubstringLimitSeconds);
    const std::string name = benchCase.name + "_substring";
    if (child.stopped) {
        printLine(name, records, exact.hostCalls,
                  fixed(SubstringLimitSeconds, 0).insert(0, 1, '>'),
                  exact.scanSeconds, "-", child.peakMegabytes);
        return false;
    }
    if (child.contacts != exact.contacts)
        throw std::runtime_error(name + ": another number of contacts than the exact engine's");
    printLine(name, records, exact.hostCalls, fixed(child.seconds, 6), exact.scanSeconds,
              fixed(child.seconds / exact.scanSeconds, 2), child.peakMegabytes);
    return child.seconds <= SubstringLimitSeconds;
}

// A sample database of `records` sales, open in the host, and the saved lookup of every other
// contact that Add and Narrow combine with.
Places prepareHost(const fs::path& folder, std::uint64_t records)
{
    const fs::path file = folder / ("sales-" + std::to_string(records) + ".sqlite");
    bench::makeSampleDatabase(file, records, std::max<std::uint64_t>(1, records / 3));
    Places places{folder / ("session-" + std::to_string(records)),
                  folder / ("lookup-" + std::to_string(records) + ".lku")};
    cmhost::Session session(places.session);
    session.open(file);

    cmhost::CmHostConnector connector(places.session);
    const auto database = connector.createDatabase();
    database->OpenEx("");
    const auto contacts = database->Contact();
    std::vector<std::string> everyOther;
    bool take = true;
    for (contacts->MoveFirst(); !contacts->isEOF(); contacts->MoveNext(), take = !take) {
        if (take)
            everyOther.push_back(contacts->Data(1).toText());
    }
    session.setLookup(everyOther);
    connector.createApplication()->SaveCurrentLookup(host::utf8FromPath(places.lookup));
    return places;
}

void benchmark(const fs::path& folder, std::uint64_t records, bool substring,
               std::set<std::string>& stoppedContrasts)
{
    const Places places = prepareHost(folder, records);
    HostForRun host(places.session, places.lookup);
    for (const auto& benchCase : bench::conditionCases()) {
        const Figures figures = timeCase(benchCase, host, records <= 1000, places);
        const auto alone = runInChild(bench::thisProgram(), benchCase, places, 1, 1e9);
        printLine(benchCase.name, records, figures.hostCalls, fixed(figures.seconds, 6),
                  figures.scanSeconds,
                  fixed(figures.seconds / figures.scanSeconds, 2), alone.peakMegabytes);
        if (substring && !stoppedContrasts.count(benchCase.name)
            && !contrast(benchCase, records, figures, places))
            stoppedContrasts.insert(benchCase.name);
    }
}

// The heap an IdString of `count` IDs holds, text and index together, slack included.
double idStringBytesPerId(std::uint64_t count)
{
    const auto heapInUse = [] {
        const struct mallinfo2 heap = mallinfo2();
        return double(heap.uordblks + heap.hblkhd);
    };
    const double before = heapInUse();
    conditions::IdString ids;
    char id[16];
    for (std::uint64_t number = 1; number <= count; ++number) {
        std::snprintf(id, sizeof id, "S%011llu", static_cast<unsigned long long>(number));
        ids.add(id);
    }
    const double held = double(ids.count()); // which drops repeats and builds the index
    return (heapInUse() - before) / held;
}

void printIdStringMemory()
{
    for (const std::uint64_t count : {1'000ull, 10'000ull, 100'000ull, 1'000'000ull}) {
        std::printf("idstring ids=%llu bytes_per_id=%.1f\n", static_cast<unsigned long long>(count),
                    idStringBytesPerId(count));
    }
    std::fflush(stdout);
}

void printChoices()
{
    std::printf("# sample databases of cmhost demo, seed 1, one contact per three sales records;"
                " Add and Narrow combine with a saved lookup of every other contact\n"
                "# seconds and scan_seconds: processor time (user + system), median of %d\n",
                Runs);
    for (const auto& benchCase : bench::conditionCases())
        std::printf("# %s: %s\n", benchCase.name.c_str(), benchCase.choice.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    try {
        if (argc > 1 && std::strcmp(argv[1], RunCaseArgument) == 0)
            return runCaseInChild(argc, argv);
#ifdef ORVALEN_BENCH_SUBSTRING_ENGINE
        throw std::invalid_argument("this program only runs cases for bench_conditions");
#endif
        const bool substring = argc == 2 && std::strcmp(argv[1], "--substring") == 0;
        if (argc > 1 && !substring)
            throw std::invalid_argument("usage: bench_conditions [--substring]");
        printIdStringMemory();
        printChoices();
        const bench::TemporaryFolder folder;
        std::set<std::string> stoppedContrasts;
        for (const std::uint64_t records : {1'000ull, 10'000ull, 100'000ull, 1'000'000ull})
            benchmark(folder.path(), records, substring, stoppedContrasts);
        return 0;
    } catch (const host::Fault& fault) {
        std::fprintf(stderr, "bench_conditions: %s\n", fault.description().c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_conditions: %s\n", error.what());
    }
    return 1;
}

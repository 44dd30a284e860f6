// A bare scan of the sales table through automation, against the test automation server in its
// own process, beside the same scan in process against the memory host on the same content:
//
//     wine bench_automation_scan.exe [records]      (records: 100000 when not given)
//
// Run it from the server's build folder (it registers the server there for its own run and
// unregisters it at the end). Each record costs what the all-contacts scan reads: isEOF, the sale
// and contact IDs, MoveNext. Prints one line per host: records, host calls, processor and wall
// time, calls per second and microseconds per record; then the member names the server was asked
// to look up during the scan: each once per object, however many records were read.

#include "SampleData.h"
#include "ServerSession.h"
#include "host/Fields.h"
#include "host/HostConnector.h"
#include "host/automation/Utf16Text.h"
#include "host/memory/MemoryHost.h"
#include "host/memory/MemoryHostConnector.h"

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

struct ScanFigures {
    long long records = 0;
    long long calls = 0;
    double processorSeconds = 0;
    double wallSeconds = 0;
};

double processorSecondsSoFar()
{
    FILETIME creation, exit, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user);
    const auto seconds = [](const FILETIME& time) {
        ULARGE_INTEGER value;
        value.LowPart = time.dwLowDateTime;
        value.HighPart = time.dwHighDateTime;
        return double(value.QuadPart) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

ScanFigures scan(host::HostConnector& connector)
{
    auto database = connector.createDatabase();
    database->OpenEx("");
    auto sales = database->sales();
    ScanFigures figures;
    const double processorStart = processorSecondsSoFar();
    const auto wallStart = std::chrono::steady_clock::now();
    sales->MoveFirst();
    ++figures.calls;
    while (!sales->isEOF()) {
        sales->Data(host::field::SaleId);
        sales->Data(host::field::SaleContactId);
        sales->MoveNext();
        figures.calls += 4;
        ++figures.records;
    }
    ++figures.calls;
    figures.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    figures.processorSeconds = processorSecondsSoFar() - processorStart;
    database->Close();
    return figures;
}

void print(const char* host, const ScanFigures& figures)
{
    std::printf("%-12s records=%lld calls=%lld cpu_s=%.3f wall_s=%.3f calls_per_s=%.0f "
                "us_per_record=%.2f\n",
                host, figures.records, figures.calls, figures.processorSeconds,
                figures.wallSeconds, double(figures.calls) / figures.wallSeconds,
                1e6 * figures.wallSeconds / double(figures.records));
}

// The name lookups in the server's call record, e.g. `Table.GetIDsOfNames("Data")`.
std::string nameLookups(const std::string& callRecord)
{
    std::istringstream lines(callRecord);
    std::string lookups;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(".GetIDsOfNames(") != std::string::npos)
            lookups += " " + line;
    }
    return lookups;
}

} // namespace

int main(int argc, char** argv)
{
    const std::uint64_t records = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000;
    const sampledata::SampleParameters demo{records / 6 + 1, records, 7};

    auto memoryHost =
        std::make_shared<memoryhost::MemoryHost>(sampledata::SampleData::generate(demo));
    memoryhost::MemoryHostConnector inProcess(memoryHost);
    print("in-process", scan(inProcess));

    serverSession::Registration registration;
    registration.SetUp();
    {
        DispatchRef control = createControl();
        serverSession::serveDemo(control, demo);
        const auto connector = serverSession::programConnector();
        auto database = connector->createDatabase(); // the server is started outside the figures
        control.mustCall(L"ClearCallRecord");
        print("automation", scan(*connector));
        const std::string record = *automation::toUtf8(control.text(L"CallRecord"));
        std::printf("name lookups during the scan:%s\n", nameLookups(record).c_str());
    }
    registration.TearDown();
    return 0;
}

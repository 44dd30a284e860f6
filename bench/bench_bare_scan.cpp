// Times a bare scan of the sales table (record ID and contact of every record, as the all-contacts
// lookup reads them) through the host interface against stepping the same SELECT in SQLite
// directly, at 10^4, 10^5 and 10^6 records. Prints one line per size:
//   case=bare_scan records=N host_seconds=... sqlite_seconds=... ratio=...
// Runs with no arguments; everything it needs lives in a temporary folder it removes again.

#include "BenchmarkSupport.h"

#include "host/Fault.h"
#include "host/Utf8Path.h"
#include "host/cmhost/CmHostConnector.h"
#include "host/cmhost/Session.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using bench::ScanResult;

namespace {

constexpr int Runs = 5;

std::string columnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return std::string(text, std::size_t(sqlite3_column_bytes(statement, column)));
}

ScanResult scanWithSqlite(sqlite3* connection)
{
    ScanResult result;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, "SELECT id, contact FROM sales ORDER BY pos", -1,
                           &statement, nullptr)
        != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(connection));
    int status;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW)
        result.add(columnText(statement, 0), columnText(statement, 1));
    sqlite3_finalize(statement);
    if (status != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(connection));
    return result;
}

template <typename Scan>
double timed(Scan scan, ScanResult& result)
{
    return bench::secondsOf([&] { result = scan(); });
}

void benchmark(const fs::path& folder, std::uint64_t records)
{
    const fs::path file =
        bench::makeSampleDatabase(folder / ("sales-" + std::to_string(records) + ".sqlite"), records);

    const fs::path sessionFolder = folder / "session";
    cmhost::Session(sessionFolder).open(file);
    cmhost::CmHostConnector connector(sessionFolder);
    const auto application = connector.createApplication();
    const auto database = connector.createDatabase();
    database->OpenEx("");

    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(host::utf8FromPath(file).c_str(), &connection, SQLITE_OPEN_READONLY,
                        nullptr)
        != SQLITE_OK)
        throw std::runtime_error("cannot open " + host::utf8FromPath(file));

    std::vector<double> hostSeconds, sqliteSeconds;
    ScanResult hostResult, sqliteResult;
    // Alternate the two, so that a slower stretch of the machine hits both alike.
    for (int run = 0; run < Runs; ++run) {
        hostSeconds.push_back(timed([&] { return bench::scanThroughHost(*database); }, hostResult));
        sqliteSeconds.push_back(timed([&] { return scanWithSqlite(connection); }, sqliteResult));
    }
    sqlite3_close(connection);
    database->Close();

    if (!(hostResult == sqliteResult) || hostResult.records != records)
        throw std::runtime_error("the two scans read different records");
    const double hostMedian = bench::medianSeconds(hostSeconds);
    const double sqliteMedian = bench::medianSeconds(sqliteSeconds);
    std::printf("case=bare_scan records=%llu host_seconds=%.6f sqlite_seconds=%.6f ratio=%.2f\n",
                static_cast<unsigned long long>(records), hostMedian, sqliteMedian,
                hostMedian / sqliteMedian);
    std::fflush(stdout);
}

} // namespace

int main()
{
    try {
        const bench::TemporaryFolder folder;
        for (const std::uint64_t records : {10'000ull, 100'000ull, 1'000'000ull})
            benchmark(folder.path(), records);
        return 0;
    } catch (const host::Fault& fault) {
        std::fprintf(stderr, "bench_bare_scan: %s\n", fault.description().c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_bare_scan: %s\n", error.what());
    }
    return 1;
}

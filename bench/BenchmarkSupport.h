#pragma once

#include "host/Database.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// What the benchmarks share: a scratch folder, the sample databases, the bare scan of the sales
// table that every figure is set against, and the timing.
namespace bench {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Creates `file` as the sample database of `cmhost demo` with `sales` records and `contacts`
// contacts (the demo's default number of contacts when 0), and gives its path.
std::filesystem::path makeSampleDatabase(const std::filesystem::path& file, std::uint64_t sales,
                                         std::uint64_t contacts = 0);

// What a scan saw, so that two ways of reading can be checked to read the same records and the
// copies cannot be optimised away.
struct ScanResult {
    std::uint64_t records = 0;
    std::uint64_t checksum = 0;

    void add(const std::string& id, const std::string& contact);
    friend bool operator==(const ScanResult&, const ScanResult&) = default;
};

// The bare scan: record ID and contact of every sales record through the host interface, as the
// all-contacts lookup reads them.
ScanResult scanThroughHost(host::Database& database);

// The seconds that `work` takes.
template <typename Work>
double secondsOf(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double medianSeconds(std::vector<double> seconds);

} // namespace bench

/*
 * Sets up what a benchmark works on, a scratch folder and a generated sample database, and walks
 * the sales table once through the host interface, folding each record's two IDs into a count and
 * a checksum. The checksum is multiplied before each addition, so it depends on the order of the
 * records too.
 */
#include "BenchmarkSupport.h"

#include "SampleData.h"

#include "host/Fields.h"
#include "host/cmhost/DatabaseFile.h"

#include <algorithm>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace bench {

TemporaryFolder::TemporaryFolder()
{
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / ("orvalen-bench-" + std::to_string(entropy()));
        // Gives false when the folder already exists, so a name in use leads to another draw and a
        // folder left by someone else is not adopted and later removed.
        if (fs::create_directory(candidate)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

fs::path makeSampleDatabase(const fs::path& file, std::uint64_t sales, std::uint64_t contacts)
{
    sampledata::SampleParameters parameters;
    parameters.sales = sales;
    if (contacts != 0)
        parameters.contacts = contacts;
    cmhost::DatabaseFile::create(file, sampledata::SampleData::generate(parameters));
    return file;
}

void ScanResult::add(const std::string& id, const std::string& contact)
{
    ++records;
    checksum = checksum * 31 + std::uint64_t(id.back()) + std::uint64_t(contact.back()) + id.size()
               + contact.size();
}

ScanResult scanThroughHost(host::Database& database)
{
    ScanResult result;
    const auto sales = database.sales();
    sales->MoveFirst();
    while (!sales->isEOF()) {
        const host::Value id = sales->Data(host::field::SaleId);
        const host::Value contact = sales->Data(host::field::SaleContactId);
        result.add(std::string(id.text()), std::string(contact.text()));
        sales->MoveNext();
    }
    return result;
}

double medianSeconds(std::vector<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    // With an even number of times this is the upper of the middle two: four times give index 2,
    // the third smallest. The list must not be empty.
    return seconds[seconds.size() / 2];
}

} // namespace bench

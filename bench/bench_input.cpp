// Times the reading of the JSON input that users hand the programs, to show that it grows
// linearly with its size whatever its shape:
//   case=conditions_file items=N seconds=...   a condition of N distinct items, read and checked
//                                              (the text of the file: 200,000 items are more than
//                                              a conditions file may hold)
//   case=create sales=N seconds=...            what `cmhost create` does with a data file of N
//                                              sales of every field (N/3 contacts): the check of
//                                              the JSON text and the import, then the database
//                                              written
//   per_item_us / per_sale_us                  seconds per item or sale, in microseconds: flat
//                                              when the time is linear
// seconds is the processor time of the process (user and system), the median of 3 runs (one run
// for create at 10^6): on a shared machine the wall clock would mostly measure the neighbours.
// The database is written in a temporary folder that it removes again.

#include "BenchmarkSupport.h"
#include "DataImport.h"
#include "ProcessFigures.h"

#include "conditionsfile/ConditionsFile.h"
#include "host/Fault.h"
#include "host/cmhost/DatabaseFile.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string conditionsText(std::size_t items)
{
    std::string text = R"({"version": 1, "conditions": [{"field": "Products", "items": [)";
    for (std::size_t i = 0; i < items; ++i)
        text += (i == 0 ? "\"Item " : ", \"Item ") + std::to_string(i) + "\"";
    return text + R"(], "match": "any"}]})";
}

std::string idOf(char kind, std::size_t number)
{
    std::string digits = std::to_string(number);
    return kind + std::string(11 - digits.size(), '0') + digits;
}

std::string dataText(std::size_t sales)
{
    const std::size_t contacts = sales / 3 + 1;
    std::string text = R"({"contacts": [)";
    for (std::size_t i = 0; i < contacts; ++i)
        text += (i == 0 ? "" : ",\n") + std::string(R"({"id": ")") + idOf('C', i)
                + R"(", "name": "Contact )" + std::to_string(i) + R"(", "company": "Acme"})";
    text += "],\n\"sales\": [";
    for (std::size_t i = 0; i < sales; ++i)
        text += (i == 0 ? "" : ",\n") + std::string(R"({"id": ")") + idOf('S', i)
                + R"(", "contact": ")" + idOf('C', i % contacts)
                + R"(", "product": "Widget", "type": "New", "competitor": "", "stage": "Prospect",)"
                + R"( "probability": 50, "units": 3, "amount": 1200.5, "close": "2024-02-29"})";
    return text + R"(], "lists": {"products": ["Widget"], "types": ["New"], "competitors": []}})";
}

template <typename Work>
double medianProcessorSeconds(int runs, Work&& work)
{
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
        const double start = bench::processorSeconds();
        work();
        seconds.push_back(bench::processorSeconds() - start);
    }
    return bench::medianSeconds(seconds);
}

// The files hold fixed days only, so the day they are read on changes nothing.
const std::chrono::local_days ReadOn{std::chrono::year{2024} / 1 / 1};

void conditionsFile(std::size_t items)
{
    const std::string text = conditionsText(items);
    const double seconds = medianProcessorSeconds(3, [&] {
        const auto read = conditionsfile::readConditionsFile(text, ReadOn);
        if (!read.conditions || read.conditions->strCondItems[0].size() != items)
            throw std::runtime_error("the conditions were not read");
    });
    std::printf("case=conditions_file items=%zu seconds=%.3f per_item_us=%.3f\n", items, seconds,
                seconds * 1e6 / double(items));
    std::fflush(stdout);
}

void create(const std::filesystem::path& folder, std::size_t sales)
{
    const std::string text = dataText(sales);
    const auto file = folder / "created.sqlite";
    const double seconds = medianProcessorSeconds(sales >= 1'000'000 ? 1 : 3, [&] {
        std::filesystem::remove(file);
        const auto result = cmhost::cli::DataImport::fromJson(text);
        if (!result.ok() || result.content.sales.size() != sales)
            throw std::runtime_error("the data were not read: "
                                     + (result.ok() ? std::string() : result.problems.front()));
        cmhost::DatabaseFile::create(file, result.content);
    });
    std::printf("case=create sales=%zu seconds=%.3f per_sale_us=%.3f\n", sales, seconds,
                seconds * 1e6 / double(sales));
    std::fflush(stdout);
}

} // namespace

int main()
{
    try {
        for (const std::size_t items : {25'000u, 50'000u, 100'000u, 200'000u})
            conditionsFile(items);
        const bench::TemporaryFolder folder;
        for (const std::size_t sales : {25'000u, 100'000u, 250'000u, 1'000'000u})
            create(folder.path(), sales);
        return 0;
    } catch (const host::Fault& fault) {
        std::fprintf(stderr, "bench_input: %s\n", fault.description().c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_input: %s\n", error.what());
    }
    return 1;
}

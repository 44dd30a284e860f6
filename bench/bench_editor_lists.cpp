// Times what opening the condition editor costs when its lists are long: the load that fills
// both panels' product lists (read from the host, then sorted by collation) at 10^3, 10^4 and
// 4 x 10^4 products, and the pass over the sales table that collects the sales stages at 10^5
// and 10^6 records. Prints one line per case:
//   case=products_load items=N seconds=...
//   case=sales_stages records=N stages=K seconds=... bare_scan_seconds=... ratio=...
// Runs with no arguments, offscreen unless told otherwise; everything it writes lives in a
// temporary folder that goes with it.

#include "BenchmarkSupport.h"
#include "SampleData.h"

#include "app/HostObjects.h"
#include "conditions/FieldLists.h"
#include "editor/Form2.h"
#include "host/Fault.h"
#include "host/cmhost/CmHostConnector.h"
#include "host/cmhost/DatabaseFile.h"
#include "host/cmhost/Session.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int Runs = 5;

template <typename Work>
double medianSecondsOf(Work work)
{
    std::vector<double> seconds;
    for (int run = 0; run < Runs; ++run)
        seconds.push_back(bench::secondsOf(work));
    return bench::medianSeconds(seconds);
}

// A running host with `content` open in `folder`, and the program attached to it.
void attach(const fs::path& folder, const host::DatabaseContent& content)
{
    const fs::path file = folder / "bench.sqlite";
    fs::remove(file);
    cmhost::DatabaseFile::create(file, content);
    const fs::path session = folder / "session";
    cmhost::Session(session).open(file);
    app::resetHostObjects();
    app::setHostConnector(std::make_shared<cmhost::CmHostConnector>(session));
    auto& objects = app::hostObjects();
    objects.objDB = app::hostConnector().createDatabase();
    objects.objDB->OpenEx("");
    objects.objListTable = objects.objDB->ListTable();
}

void productsLoad(const fs::path& folder, int items)
{
    sampledata::SampleParameters parameters;
    parameters.sales = 10;
    host::DatabaseContent content = sampledata::SampleData::generate(parameters);
    content.products.clear();
    for (int i = 0; i < items; ++i)
        content.products.push_back("Product " + std::to_string(items - i));
    attach(folder, content);
    const double seconds = medianSecondsOf([] {
        editor::Form2 editor;
        editor.Form_Load();
    });
    std::printf("case=products_load items=%d seconds=%.6f\n", items, seconds);
    std::fflush(stdout);
}

void salesStages(const fs::path& folder, std::uint64_t records)
{
    sampledata::SampleParameters parameters;
    parameters.sales = records;
    attach(folder, sampledata::SampleData::generate(parameters));
    auto& objects = app::hostObjects();
    std::size_t stages = 0;
    const double seconds = medianSecondsOf([&] {
        objects.objSales = objects.objDB->sales();
        stages = conditions::salesStageEntries(*objects.objSales).size();
    });
    const double bareScan = medianSecondsOf([&] { bench::scanThroughHost(*objects.objDB); });
    std::printf("case=sales_stages records=%llu stages=%zu seconds=%.6f bare_scan_seconds=%.6f "
                "ratio=%.2f\n",
                static_cast<unsigned long long>(records), stages, seconds, bareScan,
                seconds / bareScan);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "bench_editor_lists: cannot create a temporary folder\n");
        return 1;
    }
    // The settings the editor reads are the benchmark's own, not the user's.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path() + "/config"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    try {
        const fs::path place(folder.path().toStdU16String());
        for (const int items : {1'000, 10'000, 40'000})
            productsLoad(place, items);
        for (const std::uint64_t records : {100'000ull, 1'000'000ull})
            salesStages(place, records);
        app::resetHostObjects();
        return 0;
    } catch (const host::Fault& fault) {
        std::fprintf(stderr, "bench_editor_lists: %s\n", fault.description().c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_editor_lists: %s\n", error.what());
    }
    return 1;
}

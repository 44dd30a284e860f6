// Times what the stand-in host does with long lists of contact IDs, each against one bare scan of
// the sales table at the same size (BenchmarkSupport's scanThroughHost), over sample databases of
// 10^4, 10^5 and 10^6 sales records with a third as many contacts. Prints one line per case and
// size:
//   case=view_create  the host building a contact view of the M contacts that have sales, from
//                     their ID text (Create and CreateLookup)
//   case=lookup_save  SaveCurrentLookup of a current lookup of half the contacts
//   case=lookup_load  LoadLookUpQuery of that file into a contact table, and a walk over it
//   case=ok_run_all   the main dialog's OK for all contacts with sales, Replace, offscreen: from
//                     the click until the host shows the view and the program has ended
// as
//   case=... records=N ids=M seconds=... scan_seconds=... ratio=...
// Each case alternates with the scan, so that a slower stretch of the machine hits both alike;
// the figures are medians. Runs with no arguments; everything it needs, the dialog's settings
// included, lives in a temporary folder it removes again.

#include "BenchmarkSupport.h"

#include "app/HostObjects.h"
#include "app/LookupRun.h"
#include "app/SavedLookupFile.h"
#include "conditions/CollectContactsWithSales.h"
#include "host/Fault.h"
#include "host/Fields.h"
#include "host/Utf8Path.h"
#include "host/cmhost/CmHostConnector.h"
#include "host/cmhost/Session.h"
#include "lookup/Form1.h"
#include "ui/MessageBoxes.h"
#include "ui/ProgramEnd.h"

#include <QApplication>
#include <QPushButton>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int Runs = 5;

using Ids = std::vector<std::string>;

// One sample database with the host running on it, and the program's way to reach that host.
struct SampleHost {
    SampleHost(const fs::path& folder, std::uint64_t salesRecords)
        : records(salesRecords), sessionFolder(folder / "session")
    {
        const fs::path file =
            bench::makeSampleDatabase(folder / "sample.sqlite", records, records / 3);
        cmhost::Session(sessionFolder).open(file);
        connector = std::make_shared<cmhost::CmHostConnector>(sessionFolder);
        application = connector->createApplication();
        database = connector->createDatabase();
        database->OpenEx("");
    }

    cmhost::Session session() const { return cmhost::Session(sessionFolder); }
    std::size_t currentLookupSize() const { return session().currentLookup().contactIds.size(); }

    std::uint64_t records;
    fs::path sessionFolder;
    std::shared_ptr<cmhost::CmHostConnector> connector;
    std::shared_ptr<host::Application> application;
    std::shared_ptr<host::Database> database;
};

void report(const char* name, const SampleHost& host, std::size_t ids,
            const std::vector<double>& seconds, const std::vector<double>& scanSeconds)
{
    const double median = bench::medianSeconds(seconds);
    const double scanMedian = bench::medianSeconds(scanSeconds);
    std::printf("case=%s records=%llu ids=%zu seconds=%.6f scan_seconds=%.6f ratio=%.2f\n", name,
                static_cast<unsigned long long>(host.records), ids, median, scanMedian,
                median / scanMedian);
    std::fflush(stdout);
}

// Runs `prepare` (not timed) and `work` (timed) Runs times, each after a timed bare scan, and
// prints the line of `name`.
void measure(const char* name, SampleHost& host, std::size_t ids,
             const std::function<void()>& prepare, const std::function<void()>& work)
{
    std::vector<double> seconds, scanSeconds;
    for (int run = 0; run < Runs; ++run) {
        scanSeconds.push_back(bench::secondsOf([&] { bench::scanThroughHost(*host.database); }));
        prepare();
        seconds.push_back(bench::secondsOf(work));
    }
    report(name, host, ids, seconds, scanSeconds);
}

void require(bool condition, const std::string& what)
{
    if (!condition)
        throw std::runtime_error(what);
}

// Every second contact of the table, last first, so that the lookup's order is not the table's.
Ids halfTheContacts(host::Database& database)
{
    Ids all;
    const auto contacts = database.Contact();
    for (contacts->MoveFirst(); !contacts->isEOF(); contacts->MoveNext())
        all.push_back(contacts->Data(host::field::ContactId).toText());
    Ids half;
    for (std::size_t place = all.size(); place >= 2; place -= 2)
        half.push_back(all[place - 1]);
    return half;
}

void viewCreate(SampleHost& host, const std::string& contactsWithSales, std::size_t ids)
{
    std::string text;
    measure("view_create", host, ids, [&] { text = contactsWithSales; },
            [&] { host.application->Views()->Create("CV", 1)->CreateLookup(text); });
    require(host.currentLookupSize() == ids, "view_create: the view holds other contacts");
}

void lookupSaveAndLoad(SampleHost& host, const fs::path& file)
{
    const Ids half = halfTheContacts(*host.database);
    host.session().setLookup(half);
    measure("lookup_save", host, half.size(), [] {},
            [&] { host.application->SaveCurrentLookup(host::utf8FromPath(file)); });

    std::shared_ptr<host::ContactTable> contacts;
    std::size_t walked = 0;
    measure("lookup_load", host, half.size(),
            [&] {
                contacts = host.database->Contact();
                walked = 0;
            },
            [&] {
                contacts->LoadLookUpQuery(host::utf8FromPath(file));
                for (; !contacts->isEOF(); contacts->MoveNext())
                    walked += contacts->Data(host::field::ContactId).text().size() / 12;
            });
    require(walked == half.size(), "lookup_load: the walk met other contacts");
}

// The program as the start-up leaves it for the dialog: a new run attached to the host (the
// application object and its views), the main dialog loaded over it.
std::unique_ptr<lookup::Form1> loadMainDialog(std::optional<app::LookupRun>& run)
{
    ui::ProgramEnd::reset();
    run.emplace();
    require(run->attach(), "ok_run_all: the host has no database open");
    auto form = std::make_unique<lookup::Form1>(*run);
    form->Form_Load();
    return form;
}

void okRunAll(SampleHost& host, std::size_t ids, const QString& boxesShown)
{
    app::setHostConnector(host.connector);
    std::optional<app::LookupRun> run;
    std::unique_ptr<lookup::Form1> form;
    measure(
        "ok_run_all", host, ids,
        [&] {
            form.reset();
            form = loadMainDialog(run);
        },
        [&] { form->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click(); });
    require(ui::ProgramEnd::status() == 0,
            "ok_run_all: the program did not end well: " + boxesShown.toStdString());
    require(host.currentLookupSize() == ids, "ok_run_all: the view holds other contacts");
    form.reset();
    run.reset();
    app::setHostConnector(nullptr);
}

void benchmark(const fs::path& folder, std::uint64_t records, const QString& boxesShown)
{
    const fs::path sizeFolder = folder / ("records-" + std::to_string(records));
    fs::create_directory(sizeFolder);
    SampleHost host(sizeFolder, records);
    const conditions::IdString contactsWithSales =
        conditions::collectContactsWithSales(*host.database->sales());

    viewCreate(host, contactsWithSales.text(), contactsWithSales.count());
    lookupSaveAndLoad(host, sizeFolder / "saved.lku");
    app::SavedLookupFile::setFolder(QString::fromStdU16String((sizeFolder / "data").u16string()));
    okRunAll(host, contactsWithSales.count(), boxesShown);
    host.database->Close();
}

} // namespace

int main(int argc, char* argv[])
{
    try {
        const bench::TemporaryFolder folder;
        // The dialog stores its settings when it ends: into the benchmark's folder, not the
        // user's. These must be set before the application reads them.
        ::setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
        const fs::path runtimeFolder = folder.path() / "runtime";
        fs::create_directory(runtimeFolder);
        fs::permissions(runtimeFolder, fs::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
        if (!std::getenv("QT_QPA_PLATFORM"))
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        QApplication application(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        // A fault report would wait for a click: it is noted instead and fails the benchmark.
        QString boxesShown;
        ui::MessageBoxes::setResponder([&](const ui::MessageBoxRequest& request) {
            boxesShown += request.text + QStringLiteral("\n");
            return QMessageBox::Ok;
        });
        ui::ProgramEnd::setHandler([](int) {});
        for (const std::uint64_t records : {10'000ull, 100'000ull, 1'000'000ull})
            benchmark(folder.path(), records, boxesShown);
        return 0;
    } catch (const host::Fault& fault) {
        std::fprintf(stderr, "bench_host_lookups: %s\n", fault.description().c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_host_lookups: %s\n", error.what());
    }
    return 1;
}

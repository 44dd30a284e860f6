// Times what opening the condition editor costs when its lists are long: the load that fills
// both panels' product lists (read from the host, then sorted by collation) at 10^3, 10^4 and
// 4 x 10^4 products, and the pass over the sales table that collects the sales stages at 10^5
// and 10^6 records. Then counts the host calls of filling each list in an editor where its field
// is chosen in both panels, twice each, at 10^4 sales records. Prints one line per case:
//   case=products_load items=N seconds=... host_calls=...
//   case=sales_stages records=N stages=K seconds=... bare_scan_seconds=... ratio=... host_calls=...
//   case=choose_twice_in_both_panels list=NAME records=N items=K host_calls=...
// host_calls: every call the filling makes on the host's list and sales tables, and the fetching
// of the sales table, for one load or one pass.
// Runs with no arguments, offscreen unless told otherwise; everything it writes lives in a
// temporary folder that goes with it.

#include "BenchmarkSupport.h"
#include "SampleData.h"

#include "app/HostObjects.h"
#include "app/HostTables.h"
#include "conditions/FieldLists.h"
#include "editor/Form2.h"
#include "host/Fault.h"
#include "host/cmhost/CmHostConnector.h"
#include "host/cmhost/DatabaseFile.h"
#include "host/cmhost/Session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int Runs = 5;

// Counts the calls of the host's list and sales tables, and the fetching of the sales table,
// made through the database it stands for.
class CountingDatabase : public host::Database {
public:
    explicit CountingDatabase(std::shared_ptr<host::Database> database)
        : m_database(std::move(database))
    {
    }

    std::uint64_t calls() const { return m_calls; }
    void clear() { m_calls = 0; }

    void OpenEx(const std::string& path) override { m_database->OpenEx(path); }
    std::shared_ptr<host::DropDownListTable> ListTable() override
    {
        return std::make_shared<Lists>(m_database->ListTable(), m_calls);
    }
    std::shared_ptr<host::ContactTable> Contact() override { return m_database->Contact(); }
    std::shared_ptr<host::Table> sales() override
    {
        ++m_calls;
        return std::make_shared<Counting<host::Table>>(m_database->sales(), m_calls);
    }
    std::string Identity() override { return m_database->Identity(); }
    void Close() override { m_database->Close(); }

private:
    template <typename Interface>
    class Counting : public Interface {
    public:
        Counting(std::shared_ptr<Interface> table, std::uint64_t& calls)
            : m_table(std::move(table)), m_calls(calls)
        {
        }
        void MoveFirst() override
        {
            ++m_calls;
            m_table->MoveFirst();
        }
        void MoveNext() override
        {
            ++m_calls;
            m_table->MoveNext();
        }
        bool isEOF() override
        {
            ++m_calls;
            return m_table->isEOF();
        }
        host::Value Data(std::int16_t field) override
        {
            ++m_calls;
            return m_table->Data(field);
        }

    protected:
        std::shared_ptr<Interface> m_table;
        std::uint64_t& m_calls;
    };

    class Lists : public Counting<host::DropDownListTable> {
    public:
        using Counting::Counting;
        void SetScope(std::int16_t& scope) override
        {
            ++m_calls;
            m_table->SetScope(scope);
        }
        std::int32_t RecordCount() override
        {
            ++m_calls;
            return m_table->RecordCount();
        }
    };

    std::shared_ptr<host::Database> m_database;
    std::uint64_t m_calls = 0;
};

template <typename Work>
double medianSecondsOf(Work work)
{
    std::vector<double> seconds;
    for (int run = 0; run < Runs; ++run)
        seconds.push_back(bench::secondsOf(work));
    return bench::medianSeconds(seconds);
}

// The tables the editor reads, from the counted database, as the dialogs' run gives them.
class CountedTables : public app::HostTables {
public:
    explicit CountedTables(std::shared_ptr<CountingDatabase> database)
        : m_database(std::move(database))
    {
        m_database->OpenEx("");
        m_lists = m_database->ListTable();
    }

    CountingDatabase& database() const { return *m_database; }
    host::DropDownListTable& dropDownLists() override { return *m_lists; }
    host::Table& salesTable() override
    {
        m_sales = m_database->sales();
        return *m_sales;
    }

private:
    std::shared_ptr<CountingDatabase> m_database;
    std::shared_ptr<host::DropDownListTable> m_lists;
    std::shared_ptr<host::Table> m_sales;
};

// A running host with `content` open in `folder`, and the program attached to it; what the
// program asks of the list and sales tables is counted.
std::unique_ptr<CountedTables> attach(const fs::path& folder, const host::DatabaseContent& content)
{
    const fs::path file = folder / "bench.sqlite";
    fs::remove(file);
    cmhost::DatabaseFile::create(file, content);
    const fs::path session = folder / "session";
    cmhost::Session(session).open(file);
    app::setHostConnector(std::make_shared<cmhost::CmHostConnector>(session));
    return std::make_unique<CountedTables>(
        std::make_shared<CountingDatabase>(app::hostConnector().createDatabase()));
}

void productsLoad(const fs::path& folder, int items)
{
    sampledata::SampleParameters parameters;
    parameters.sales = 10;
    host::DatabaseContent content = sampledata::SampleData::generate(parameters);
    content.products.clear();
    for (int i = 0; i < items; ++i)
        content.products.push_back("Product " + std::to_string(items - i));
    const auto tables = attach(folder, content);
    CountingDatabase& database = tables->database();
    const double seconds = medianSecondsOf([&] {
        editor::Form2 editor(*tables);
        editor.Form_Load();
    });
    database.clear();
    {
        editor::Form2 editor(*tables);
        editor.Form_Load();
    }
    std::printf("case=products_load items=%d seconds=%.6f host_calls=%llu\n", items, seconds,
                static_cast<unsigned long long>(database.calls()));
    std::fflush(stdout);
}

void salesStages(const fs::path& folder, std::uint64_t records)
{
    sampledata::SampleParameters parameters;
    parameters.sales = records;
    const auto tables = attach(folder, sampledata::SampleData::generate(parameters));
    CountingDatabase& database = tables->database();
    std::size_t stages = 0;
    const double seconds = medianSecondsOf(
        [&] { stages = conditions::salesStageEntries(tables->salesTable()).size(); });
    database.clear();
    conditions::salesStageEntries(tables->salesTable());
    const std::uint64_t calls = database.calls();
    const double bareScan = medianSecondsOf([&] { bench::scanThroughHost(database); });
    std::printf("case=sales_stages records=%llu stages=%zu seconds=%.6f bare_scan_seconds=%.6f "
                "ratio=%.2f host_calls=%llu\n",
                static_cast<unsigned long long>(records), stages, seconds, bareScan,
                seconds / bareScan, static_cast<unsigned long long>(calls));
    std::fflush(stdout);
}

// Each list field chosen twice in either panel of one editor: the calls of its list's filling,
// the editor's load included.
void choices(const fs::path& folder, std::uint64_t records)
{
    sampledata::SampleParameters parameters;
    parameters.sales = records;
    const auto tables = attach(folder, sampledata::SampleData::generate(parameters));
    CountingDatabase& database = tables->database();
    for (const char* field : {"Products", "Types", "Competitors", "Sales Stages"}) {
        database.clear(); // the load's filling counts: it may have chosen the field already
        editor::Form2 editor(*tables);
        editor.Form_Load();
        auto* check = editor.findChild<QCheckBox*>(QStringLiteral("CheckCondition2"));
        if (check == nullptr)
            throw std::runtime_error("no second condition's check box");
        check->setChecked(true);
        QStringList entries;
        for (int round = 0; round < 2; ++round) {
            for (const int slot : {0, 1}) {
                auto* box = editor.findChild<QComboBox*>(QStringLiteral("cmbMain%1").arg(slot));
                auto* list =
                    editor.findChild<QListWidget*>(QStringLiteral("lstMainCriteria%1").arg(slot));
                if (box == nullptr || list == nullptr)
                    throw std::runtime_error("no field box or list in a panel");
                const int index = box->findText(QString::fromUtf8(field));
                box->setCurrentIndex(index);
                emit box->activated(index);
                entries.clear();
                for (int row = 0; row < list->count(); ++row)
                    entries << list->item(row)->text();
            }
        }
        std::printf("case=choose_twice_in_both_panels list=%s records=%llu items=%lld "
                    "host_calls=%llu\n",
                    QString::fromUtf8(field).toLower().replace(' ', '_').toUtf8().constData(),
                    static_cast<unsigned long long>(records),
                    static_cast<long long>(entries.size()),
                    static_cast<unsigned long long>(database.calls()));
        std::fflush(stdout);
    }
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
        choices(place, 10'000);
        return 0;
    } catch (const host::Fault& fault) {
        std::fprintf(stderr, "bench_editor_lists: %s\n", fault.description().c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_editor_lists: %s\n", error.what());
    }
    return 1;
}

/*
 * Tests the two partial readers, DatabaseFile::readContacts and DatabaseFile::readSalesOf, which
 * take a list of contact IDs. The first gives the records found, in the order asked for; the
 * second gives one entry per ID, with the total and the first sales up to a limit. The sales tests
 * run on a file with the index by contact and on one without it, and expect equal results. Faults
 * must come up even when the list of IDs is empty.
 */
#include "host/Fault.h"
#include "host/LocalDateTime.h"
#include "host/cmhost/DatabaseFile.h"
#include "host/cmhost/DatabaseSchema.h"

#include "ExpectFault.h"
#include "TestFiles.h"
#include "TestFolder.h"
#include "TestMain.h"

#include <algorithm>
#include <limits>

using host::ContactRecord;
using host::DatabaseContent;
using host::SaleRecord;
using host::Fault;
namespace DatabaseFile = cmhost::DatabaseFile;
namespace fs = std::filesystem;

namespace {

const std::string Ann = "AAAAAA000009";
const std::string Bo = "BBBBBB000001";
const std::string Cy = "ZZZZZZ000005";
const std::string Di = "DDDDDD000002"; // no sales
// In neither table, to stand for an ID that the database does not know.
const std::string Nobody = "NNNNNN000000";

// Table order differs from ID order in both tables, and the contacts' sales interleave, so that
// a reader that sorts by ID or stops at the first run of a contact shows up.
DatabaseContent interleavedContent()
{
    DatabaseContent content;
    content.contacts = {{Cy, "Cy", "Acme"}, {Ann, "Ann", ""}, {Bo, "Bo", "Bo Ltd"}, {Di, "Di", "D"}};
    // Fills each optional field, so that the comparison of whole records covers them all; only the
    // ID, contact and amount vary.
    auto sale = [](const std::string& id, const std::string& contact, double amount) {
        return sample::sale(id, contact)
            .product("Widget")
            .type("New")
            .competitor("")
            .stage("Prospect")
            .probability(50)
            .units(3)
            .amount(amount)
            .close(2024, 2, 29, 13, 45, 10);
    };
    // Ann's sales are the 1st, 3rd and 4th rows with IDs ending in 5, 4 and 1, so sorting by ID
    // would reverse them and stopping after the first run would find one. Bo's sale has no
    // optional field set.
    content.sales = {sale("S00000000005", Ann, 1200.5), sale("S00000000002", Cy, 0),
                     sale("S00000000004", Ann, -5), sale("S00000000001", Ann, 80),
                     sale("S00000000003", Cy, 15000), sample::sale("S00000000006", Bo)};
    return content;
}

// The test tables hold QStringList while the readers take standard strings; stdIds goes the other
// way.
QStringList qIds(const std::vector<std::string>& ids)
{
    QStringList list;
    for (const auto& id : ids)
        list << QString::fromStdString(id);
    return list;
}

std::vector<std::string> stdIds(const QStringList& ids)
{
    std::vector<std::string> list;
    for (const auto& id : ids)
        list.push_back(id.toStdString());
    return list;
}

// "total: first IDs", e.g. "3: S00000000005 S00000000004".
QString summary(const DatabaseFile::ContactSales& sales)
{
    // The total counts all sales of the contact and can be larger than the number of IDs that
    // follow.
    QString text = QString::number(sales.total) + ":";
    for (const auto& sale : sales.first)
        text += " " + QString::fromStdString(sale.id);
    return text;
}

bool hasSalesIndex(const fs::path& file)
{
    return cmhost::DatabaseSchema::hasSalesByContactIndex(
        *cmhost::DatabaseSchema::openForReading(file));
}

} // namespace

class TestDatabaseReads : public QObject {
    Q_OBJECT

private slots:
    void readsTheChosenContactsInTheirOrder()
    {
        TestFolder folder;
        const fs::path file = folder / "db.sqlite";
        DatabaseFile::create(file, interleavedContent());

        // Di comes first although she is last in the table. The unknown ID leaves no gap: four IDs
        // asked for, three records back.
        const std::vector<ContactRecord> expected{{Di, "Di", "D"}, {Ann, "Ann", ""}, {Cy, "Cy", "Acme"}};
        QCOMPARE(DatabaseFile::readContacts(file, {Di, Nobody, Ann, Cy}), expected);
        QVERIFY(DatabaseFile::readContacts(file, {}).empty());
    }

    // Files made before the sales table had its index by contact are read by another way; both
    // must give the same.
    void readsEachContactsFirstSales_data()
    {
        QTest::addColumn<bool>("olderFile");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<qulonglong>("limit");
        QTest::addColumn<QStringList>("expected");

        // A reader that asked for one sale more than the limit, to see whether any are left, would
        // wrap round to 0 with this value.
        const qulonglong noLimit = std::numeric_limits<std::size_t>::max();
        for (const bool olderFile : {false, true}) {
            const std::string file = olderFile ? "older file: " : "";
            QTest::addRow("%sfirst sales in table order", file.c_str())
                << olderFile << qIds({Ann, Cy, Di, Bo}) << qulonglong(2)
                << QStringList{"3: S00000000005 S00000000004", "2: S00000000002 S00000000003",
                               "0:", "1: S00000000006"};
            QTest::addRow("%sno limit", file.c_str())
                << olderFile << qIds({Ann}) << noLimit
                << QStringList{"3: S00000000005 S00000000004 S00000000001"};
            QTest::addRow("%slimit 0 only counts", file.c_str())
                << olderFile << qIds({Cy, Ann}) << qulonglong(0) << QStringList{"2:", "3:"};
            // Unlike readContacts, each ID gets an entry here: an unknown one counts 0, and a
            // repeated one is answered twice, so that results and IDs match by position.
            QTest::addRow("%sunknown and repeated IDs", file.c_str())
                << olderFile << qIds({Nobody, Ann, Ann}) << qulonglong(1)
                << QStringList{"0:", "3: S00000000005", "3: S00000000005"};
            QTest::addRow("%sno IDs", file.c_str())
                << olderFile << QStringList() << qulonglong(5) << QStringList();
        }
    }

    void readsEachContactsFirstSales()
    {
        QFETCH(bool, olderFile);
        QFETCH(QStringList, ids);
        QFETCH(qulonglong, limit);
        QFETCH(QStringList, expected);
        TestFolder folder;
        const fs::path file = folder / "db.sqlite";
        const DatabaseContent content = interleavedContent();
        DatabaseFile::create(file, content);
        // Checked before and after the drop; otherwise the older-file rows could quietly test the
        // indexed way a second time.
        QVERIFY(hasSalesIndex(file));
        if (olderFile) {
            runSql(file, "DROP INDEX sales_contact");
            QVERIFY(!hasSalesIndex(file));
        }

        const auto sales = DatabaseFile::readSalesOf(file, stdIds(ids), std::size_t(limit));
        QStringList summaries;
        for (const auto& contactSales : sales)
            summaries << summary(contactSales);
        // Comes before the loop below because it also settles the number of entries, which the
        // loop uses as positions in the IDs.
        QCOMPARE(summaries, expected);
        // Whole records, every field as it was written.
        for (std::size_t place = 0; place < sales.size(); ++place) {
            for (const SaleRecord& sale : sales[place].first) {
                QCOMPARE(sale.contact, ids.at(qsizetype(place)).toStdString());
                const auto original = std::find_if(
                    content.sales.begin(), content.sales.end(),
                    [&](const SaleRecord& candidate) { return candidate.id == sale.id; });
                // The end test has to stand first, since a sale that was never written has no
                // original to compare with.
                QVERIFY2(original != content.sales.end() && *original == sale, sale.id.c_str());
            }
        }
    }

    void readingWhatIsNoHostDatabaseFails_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("fault");
        // The rows without IDs catch a reader that returns early on an empty list and never opens
        // the file.
        QTest::newRow("missing file, no IDs") << "missing" << QStringList() << int(Fault::FileAccess);
        QTest::newRow("missing file") << "missing" << qIds({Ann}) << int(Fault::FileAccess);
        QTest::newRow("text file, no IDs") << "text" << QStringList() << int(Fault::HostCallFailed);
        QTest::newRow("text file") << "text" << qIds({Ann}) << int(Fault::HostCallFailed);
    }

    void readingWhatIsNoHostDatabaseFails()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, ids);
        QFETCH(int, fault);
        TestFolder folder;
        const fs::path file = folder / "db.sqlite";
        if (kind == "text")
            writeFile(file, "contacts: Ann, Bo\n" + std::string(2000, 'x'));

        EXPECT_FAULT(fault, DatabaseFile::readContacts(file, stdIds(ids)));
        EXPECT_FAULT(fault, DatabaseFile::readSalesOf(file, stdIds(ids), 10));
        // A missing file must still be missing after both readings, and the text file must still
        // be there.
        QCOMPARE(fs::exists(file), kind != "missing");
    }
};

// The test class is declared in a source file, so the output of moc has to be included after it.
ORVALEN_TEST_GUILESS_MAIN(TestDatabaseReads)
#include "tst_DatabaseReads.moc"

/*
 * Checks the tables a database object hands out (sales, lists and contacts) and the conditions
 * under which such objects can be made and used. A table is a cursor: it starts on its first
 * record, MoveNext steps on, isEOF tells the end, and Data reads one numbered field of the current
 * record as a typed value. List tables first need SetScope to choose their items. A connector
 * creates the database object, OpenEx attaches it to the database open in the host, and after
 * Close it and its tables fault.
 */
#include "host/Fields.h"
#include "host/Utf8Path.h"
#include "host/cmhost/CmContactTable.h"
#include "host/cmhost/CmHostConnector.h"
#include "host/cmhost/Session.h"

#include "ExpectFault.h"
#include "TestFiles.h"
#include "TestHost.h"
#include "TestMain.h"

#include <memory>

using host::Fault;
using host::Value;
namespace fs = std::filesystem;

namespace {

// A running host with a database open, and a database object attached to it.
struct OpenHost : TestHost {
    using TestHost::TestHost;

    // Initialised after the TestHost base, whichever inherited constructor ran, so the host
    // already has its database when this object attaches.
    std::shared_ptr<host::Database> db = openDatabase();
};

// Rewinds first, so the cursor's place before the call does not matter, and leaves the table at
// its end. A caller that goes on reading must call MoveFirst. Missing values come back as "", and
// an empty table gives an empty vector.
std::vector<std::string> readAll(host::Table& table, std::int16_t field)
{
    std::vector<std::string> values;
    for (table.MoveFirst(); !table.isEOF(); table.MoveNext())
        values.push_back(table.Data(field).toText());
    return values;
}

// Test rows hold kinds as text, so a failed comparison prints a readable name. Without a default
// case, compilers can warn when a new kind is not handled.
QString kindName(Value::Kind kind)
{
    switch (kind) {
    case Value::Kind::Empty:
        return "empty";
    case Value::Kind::Text:
        return "text";
    case Value::Kind::Number:
        return "number";
    case Value::Kind::Date:
        return "date";
    }
    return {};
}

} // namespace

class TestHostTables : public QObject {
    Q_OBJECT

private slots:
    void theSalesTableFollowsTheHostsOrder()
    {
        OpenHost host;
        const auto sales = host.db->sales();
        // A new table stands on its first record.
        QVERIFY(!sales->isEOF());
        QCOMPARE(sales->Data(host::field::SaleId).toText(), std::string("S00000000009"));
        // The IDs run 9, 2, 5, 1, so sorting by ID in either direction would fail this comparison.
        QCOMPARE(readAll(*sales, host::field::SaleId),
                 (Ids{"S00000000009", "S00000000002", "S00000000005", "S00000000001"}));
        QCOMPARE(readAll(*sales, host::field::SaleContactId),
                 (Ids{"ZZZZZZ000001", "AAAAAA000002", "ZZZZZZ000001", "MMMMMM000003"}));
    }

    void salesFieldsReadAsTheirKinds_data()
    {
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        // The first number is the record's place in the sales table from 0: place 0 is
        // S00000000009 and place 2 is S00000000005.
        QTest::newRow("product") << 0 << 200 << "text" << "Widget";
        QTest::newRow("type") << 0 << 201 << "text" << "New";
        // A stored text of no characters keeps the kind text; the missing competitor in record 3
        // has the kind empty. Both read as "".
        QTest::newRow("empty competitor text") << 0 << 202 << "text" << "";
        QTest::newRow("stage") << 0 << 39 << "text" << "Prospect";
        QTest::newRow("probability") << 0 << 30 << "number" << "50";
        QTest::newRow("units") << 0 << 32 << "number" << "3";
        QTest::newRow("amount") << 0 << 34 << "number" << "1200.5";
        // A date without a time part prints as the date alone, while the next row prints its time
        // as well.
        QTest::newRow("close date") << 0 << 31 << "date" << "2024-02-29";
        QTest::newRow("close date and time") << 2 << 31 << "date" << "2024-03-01 13:45:10";
        QTest::newRow("negative amount") << 2 << 34 << "number" << "-5";
        // Zero must not pass for a missing value: its text is "0" and isEmpty() is false.
        QTest::newRow("zero is a number") << 2 << 30 << "number" << "0";
        QTest::newRow("fractional units") << 3 << 32 << "number" << "2.5";
        QTest::newRow("missing competitor") << 3 << 202 << "empty" << "";
        // Record 1 has no value in any of these eight fields, whatever their usual kind. addRow
        // builds a separate row name from the number.
        for (const int field : {200, 201, 202, 39, 30, 31, 32, 34}) {
            QTest::addRow("empty field %d", field) << 1 << field << "empty" << "";
        }
    }

    void salesFieldsReadAsTheirKinds()
    {
        QFETCH(int, record);
        QFETCH(int, field);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        OpenHost host;
        const auto sales = host.db->sales();
        // A new table stands on record 0, so this many steps reach the wanted one.
        for (int i = 0; i < record; ++i)
            sales->MoveNext();
        const Value value = sales->Data(static_cast<std::int16_t>(field));
        QCOMPARE(kindName(value.kind()), kind);
        QCOMPARE(QString::fromStdString(value.toText()), text);
        // isEmpty() goes by the text, not the kind: it is true for a missing value and for a
        // stored "" alike.
        QVERIFY(value.isEmpty() == text.isEmpty());
        // A missing value also compares equal to an empty text although their kinds differ, so
        // callers can test for both in one way.
        if (kind == "empty")
            QVERIFY(value == Value::fromText(""));
    }

    // The table selects a field's column when it is first asked for; the cursor stays put.
    void aFieldFirstAskedForMidScanComesFromTheCurrentRecord()
    {
        OpenHost host;
        const auto sales = host.db->sales();
        sales->MoveNext();
        sales->MoveNext();
        QCOMPARE(sales->Data(host::field::SaleId).toText(), std::string("S00000000005"));
        // Product is first read here, on the third record. Had adding its column restarted the
        // scan, this would be Widget from the first record.
        QCOMPARE(sales->Data(host::field::Product).toText(), std::string("Gadget"));
        QCOMPARE(sales->Data(host::field::SaleId).toText(), std::string("S00000000005"));
        QCOMPARE(sales->Data(host::field::Competitor).toText(), std::string("Rival Co"));
        sales->MoveNext();
        QCOMPARE(sales->Data(host::field::Product).toText(), std::string("Widget"));
        // A second late column, on the last record. The step after it must reach the end, so the
        // added columns have not shifted the cursor.
        QCOMPARE(sales->Data(host::field::CloseDate).toText(), std::string("1999-12-31 23:59:59"));
        sales->MoveNext();
        QVERIFY(sales->isEOF());
        // A scan from the start gives Product for the records passed before it was first asked
        // for, including the second, which has none.
        QCOMPARE(readAll(*sales, host::field::Product),
                 (Ids{"Widget", "", "Gadget", "Widget"}));
    }

    void anUnknownFieldNumberIsAFault_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("field");
        // Several of these lie right beside valid numbers: 199 and 203 enclose 200 to 202, and 33
        // and 35 enclose 34.
        for (const int field : {0, 2, 26, 33, 35, 199, 203, -1})
            QTest::addRow("sales %d", field) << "sales" << field;
        for (const int field : {0, 1, 25})
            QTest::addRow("list %d", field) << "list" << field;
        for (const int field : {0, 4, 25, 26})
            QTest::addRow("contacts %d", field) << "contacts" << field;
    }

    void anUnknownFieldNumberIsAFault()
    {
        QFETCH(QString, table);
        QFETCH(int, field);
        OpenHost host;
        std::shared_ptr<host::Table> subject;
        if (table == "sales") {
            subject = host.db->sales();
        } else if (table == "list") {
            auto list = host.db->ListTable();
            std::int16_t scope = host::scope::Products;
            // Without a scope the list would be at its end, and the precondition below would fail.
            list->SetScope(scope);
            subject = list;
        } else {
            subject = host.db->Contact();
        }
        // The table has to stand on a record, so that the fault can be put down to the field
        // number and not to a missing record.
        QVERIFY(!subject->isEOF());
        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed,
                                "Invalid field number " + std::to_string(field),
                                subject->Data(static_cast<std::int16_t>(field)));
    }

    void readingPastTheEndIsAFault()
    {
        OpenHost host;
        const auto sales = host.db->sales();
        while (!sales->isEOF())
            sales->MoveNext();
        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, "No current record",
                                sales->Data(host::field::SaleId));
        EXPECT_FAULT(Fault::HostCallFailed, sales->Data(host::field::Amount));
        // Stepping on from the end is a fault too, so loops must test isEOF before MoveNext. The
        // failed step leaves the table at its end.
        EXPECT_FAULT(Fault::HostCallFailed, sales->MoveNext());
        QVERIFY(sales->isEOF());
        // The end is not final: MoveFirst returns to the first record, whose amount is 1200.5.
        sales->MoveFirst();
        QCOMPARE(sales->Data(host::field::Amount).toText(), std::string("1200.5"));
    }

    void anEmptyTableIsAtItsEndAtOnce()
    {
        host::DatabaseContent content;
        // One contact and no sales: the database has content, but the sales table is empty.
        content.contacts = {sample::contact("C00000000001", "Ann")};
        OpenHost host(content);
        const auto sales = host.db->sales();
        QVERIFY(sales->isEOF());
        // Rewinding an empty table is allowed and is no fault; reading from it is.
        sales->MoveFirst();
        QVERIFY(sales->isEOF());
        EXPECT_FAULT(Fault::HostCallFailed, sales->Data(host::field::SaleContactId));
    }

    void eachListHoldsItsItemsInOrder_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("products") << 1 << QStringList{"Widget", "Gadget", "Gizmo"};
        QTest::newRow("types") << 2 << QStringList{"New", "Renewal"};
        // A scope without items is valid and gives an empty list, not a fault.
        QTest::newRow("competitors (empty)") << 3 << QStringList{};
    }

    void eachListHoldsItsItemsInOrder()
    {
        QFETCH(int, scope);
        QFETCH(QStringList, items);
        OpenHost host;
        const auto list = host.db->ListTable();
        std::int16_t chosen = static_cast<std::int16_t>(scope);
        list->SetScope(chosen);
        // SetScope receives a modifiable variable and must leave its value alone.
        QCOMPARE(chosen, std::int16_t(scope));
        QCOMPARE(list->RecordCount(), std::int32_t(items.size()));
        // SetScope leaves the cursor on the first item, or at the end at once.
        QCOMPARE(list->isEOF(), items.isEmpty());
        if (!items.isEmpty())
            QCOMPARE(QString::fromStdString(list->Data(host::field::ListItemText).text()),
                     items.front());
        QStringList read;
        for (const auto& item : readAll(*list, host::field::ListItemText))
            read << QString::fromStdString(item);
        QCOMPARE(read, items);
    }

    void anotherScopeStartsAtItsFirstItem()
    {
        OpenHost host;
        const auto list = host.db->ListTable();
        std::int16_t scope = host::scope::Products;
        list->SetScope(scope);
        // The cursor now stands on the second product. Carried over to the types, that place would
        // read Renewal instead of New.
        list->MoveNext();
        scope = host::scope::Types;
        list->SetScope(scope);
        QCOMPARE(list->Data(host::field::ListItemText).toText(), std::string("New"));
        QCOMPARE(list->RecordCount(), 2);
    }

    void aListTableHoldsNothingBeforeItsScopeIsSet()
    {
        OpenHost host;
        const auto list = host.db->ListTable();
        QVERIFY(list->isEOF());
        // Counting and rewinding work without a scope and act as on an empty list; reading an item
        // is what faults.
        QCOMPARE(list->RecordCount(), 0);
        list->MoveFirst();
        QVERIFY(list->isEOF());
        EXPECT_FAULT(Fault::HostCallFailed, list->Data(host::field::ListItemText));
    }

    void anInvalidScopeIsAFault_data()
    {
        QTest::addColumn<int>("scope");
        // Valid scopes are 1 to 3, so these rows lie just outside at both ends, with a negative
        // number added.
        QTest::newRow("0") << 0;
        QTest::newRow("4") << 4;
        QTest::newRow("-1") << -1;
    }

    void anInvalidScopeIsAFault()
    {
        QFETCH(int, scope);
        OpenHost host;
        const auto list = host.db->ListTable();
        std::int16_t chosen = static_cast<std::int16_t>(scope);
        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, "Invalid scope", list->SetScope(chosen));
    }

    void aLongListIsCountedWhole()
    {
        host::DatabaseContent content;
        // 40,000 is more than a 16-bit signed integer can hold (32,767), so a count kept in that
        // type would come out wrong.
        for (int i = 0; i < 40000; ++i)
            content.competitors.push_back("Rival " + std::to_string(i));
        OpenHost host(content);
        const auto list = host.db->ListTable();
        std::int16_t scope = host::scope::Competitors;
        list->SetScope(scope);
        QCOMPARE(list->RecordCount(), 40000);
        const auto items = readAll(*list, host::field::ListItemText);
        QCOMPARE(items.size(), std::size_t(40000));
        QCOMPARE(items.back(), std::string("Rival 39999"));
        // This content has no products, so changing the scope must drop all 40,000 items and put
        // the table at its end.
        scope = host::scope::Products;
        list->SetScope(scope);
        QCOMPARE(list->RecordCount(), 0);
        QVERIFY(list->isEOF());
    }

    void theContactTableHoldsAllContactsInTheHostsOrder()
    {
        OpenHost host;
        const auto contacts = host.db->Contact();
        QCOMPARE(contacts->Data(host::field::ContactId).toText(), std::string("ZZZZZZ000001"));
        QCOMPARE(readAll(*contacts, host::field::ContactId), sample::contactIds());
        QCOMPARE(readAll(*contacts, cmhost::contactField::Name), (Ids{"Zoe", "Al", "Mo", "Bo"}));
        contacts->MoveFirst();
        // The second contact, Al, has no company, and the contact table reports that as an empty
        // value, as the sales table does.
        contacts->MoveNext();
        const Value company = contacts->Data(cmhost::contactField::Company);
        QVERIFY(company.isEmpty());
    }

    void closeDetachesOrvalensObjectOnly()
    {
        OpenHost host;
        const auto sales = host.db->sales();
        const auto list = host.db->ListTable();
        // Closes this database object. The host keeps its database open, as the next two checks
        // show, but the two tables made earlier stop working along with the object.
        host.db->Close();

        QCOMPARE(host.session().openDatabase(), std::optional<fs::path>(host.databaseFile()));
        QVERIFY(host.application()->IsDBOpen());
        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, "closed", sales->Data(host::field::SaleId));
        EXPECT_FAULT(Fault::HostCallFailed, sales->MoveFirst());
        std::int16_t scope = host::scope::Types;
        EXPECT_FAULT(Fault::HostCallFailed, list->SetScope(scope));
        EXPECT_FAULT(Fault::HostCallFailed, host.db->sales());

        // The database stays usable for the next database object.
        const auto again = host.connector()->createDatabase();
        again->OpenEx("");
        QCOMPARE(readAll(*again->sales(), host::field::SaleId).size(), std::size_t(4));
    }

    void openExNeedsADatabaseOpenInTheHost()
    {
        TestFolder folder;
        cmhost::Session session(folder / "cmhost");
        session.close(); // running, nothing open
        // Creating the object needs only a running host. The missing database shows at OpenEx.
        const auto db = cmhost::CmHostConnector(folder / "cmhost").createDatabase();
        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, "No database is open", db->OpenEx(""));
        // OpenEx has just failed, so the object is still unattached and the message points to the
        // call that is lacking.
        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, "OpenEx", db->sales());
        EXPECT_FAULT(Fault::HostCallFailed, db->Contact());
        EXPECT_FAULT(Fault::HostCallFailed, db->ListTable());
    }

    void openExAttachesOnlyToTheHostsDatabase()
    {
        OpenHost host;
        const auto db = host.connector()->createDatabase();
        // Naming a file is a fault even when it is the very file the host has open.
        EXPECT_FAULT(Fault::HostCallFailed, db->OpenEx(host::utf8FromPath(host.databaseFile())));
    }

    void objectsCannotBeCreatedWhileTheHostIsNotRunning_data()
    {
        QTest::addColumn<bool>("everStarted");
        QTest::newRow("never started") << false;
        QTest::newRow("quit") << true;
    }

    void objectsCannotBeCreatedWhileTheHostIsNotRunning()
    {
        QFETCH(bool, everStarted);
        TestFolder folder;
        // The session lives in this block alone, so it has quit and been destroyed before the
        // connector is used. In the other row nothing ever ran in the folder.
        if (everStarted) {
            cmhost::Session session(folder / "cmhost");
            session.open(makeDatabase(folder / "db.sqlite"));
            session.quit();
        }
        cmhost::CmHostConnector connector(folder / "cmhost");
        // Setting up the connector succeeds without a host; creating an object is what fails. The
        // fault is HostNotRunning, so callers can tell this from a call that fails on an existing
        // object.
        EXPECT_FAULT_MENTIONING(Fault::HostNotRunning, "ActiveX component can't create object",
                                connector.createApplication());
        EXPECT_FAULT(Fault::HostNotRunning, connector.createDatabase());
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestHostTables)
#include "tst_HostTables.moc"

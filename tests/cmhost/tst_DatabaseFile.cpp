/*
 * Exercises DatabaseFile::create, read and readProperties on real SQLite files, each test in a
 * temporary folder of its own. The usual path is to create a good file, read it back, or alter it
 * with SQL or raw bytes and expect a particular fault. FileAccess stands for trouble with the
 * path, HostCallFailed for trouble with the content. Tests on creation also look at the folder
 * afterwards, because a refused or failed build must leave nothing behind.
 */
#include "host/cmhost/DatabaseFile.h"
#include "host/cmhost/SqliteConnection.h"

#include "ExpectFault.h"
#include "QtSampleContent.h"
#include "TestFiles.h"
#include "TestFolder.h"
#include "TestMain.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include <unistd.h>

using host::DatabaseContent;
using host::Fault;
namespace DatabaseFile = cmhost::DatabaseFile;
namespace fs = std::filesystem;

class TestDatabaseFile : public QObject {
    Q_OBJECT

private slots:
    void readsBackWhatWasCreated()
    {
        TestFolder folder;
        const DatabaseContent content = sample::content();
        DatabaseFile::create(folder / "db.sqlite", content);
        const DatabaseContent back = DatabaseFile::read(folder / "db.sqlite");
        QCOMPARE(back.contacts, content.contacts);
        QCOMPARE(back.sales, content.sales);
        QCOMPARE(back.products, content.products);
        QCOMPARE(back.types, content.types);
        // The lists share one table and are told apart by a number, so items filed under the wrong
        // number would turn up here.
        QVERIFY(back.competitors.empty());
        QCOMPARE(back.properties, content.properties);
    }

    void emptyTextsAndMissingValuesStayApart()
    {
        TestFolder folder;
        DatabaseContent content;
        content.contacts = {sample::contact("C00000000001", "Ann")};
        // Product and units are set to an empty text and zero, type and amount are not set at all;
        // the file must keep NULL apart from '' and 0.
        content.sales = {sample::sale("S00000000001", "C00000000001").product("").units(0.0)};
        DatabaseFile::create(folder / "db.sqlite", content);
        const auto back = DatabaseFile::read(folder / "db.sqlite").sales.at(0);
        QCOMPARE(back.product, std::optional<std::string>(""));
        QCOMPARE(back.type, std::optional<std::string>());
        QCOMPARE(back.units, std::optional<double>(0.0));
        QCOMPARE(back.amount, std::optional<double>());
    }

    void anEmptyDatabaseIsADatabase()
    {
        TestFolder folder;
        // No rows at all, but the schema is there. That separates this file from the zero-byte
        // file that is refused further down.
        DatabaseFile::create(folder / "empty.sqlite", {});
        QVERIFY(DatabaseFile::read(folder / "empty.sqlite") == DatabaseContent());
        QVERIFY(DatabaseFile::readProperties(folder / "empty.sqlite").empty());
    }

    void readsPropertiesAlone()
    {
        TestFolder folder;
        const auto file = makeDatabase(folder / "db.sqlite");
        // The result is a map, so the properties are compared by key and not in the order they
        // were written.
        const std::map<std::string, std::string> expected{{"contacts", "4"}, {"seed", "7"}};
        QCOMPARE(DatabaseFile::readProperties(file), expected);
    }

    void refusesWhatAlreadyStandsThere_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("file") << "file";
        QTest::newRow("folder") << "folder";
        QTest::newRow("symlink to a file") << "symlink";
        QTest::newRow("dangling symlink") << "dangling";
    }

    void refusesWhatAlreadyStandsThere()
    {
        QFETCH(QString, kind);
        TestFolder folder;
        const fs::path target = folder / "db.sqlite";
        // Present in each row, as the file the symlink points to and as the second entry for the
        // count at the end.
        writeFile(folder / "other.txt", "precious");
        if (kind == "file")
            writeFile(target, "precious");
        else if (kind == "folder")
            fs::create_directory(target);
        else if (kind == "symlink")
            fs::create_symlink(folder / "other.txt", target);
        else
            fs::create_symlink(folder / "nowhere.sqlite", target);

        EXPECT_FAULT_MENTIONING(Fault::FileAccess, "already exists",
                                DatabaseFile::create(target, sample::content()));
        QCOMPARE(readFile(folder / "other.txt"), std::string("precious"));
        // Following a dangling link finds nothing, so a plain existence test would call the target
        // free, and the build would then write to where the link points.
        QVERIFY(!fs::exists(folder / "nowhere.sqlite"));
        if (kind == "file")
            QCOMPARE(readFile(target), std::string("precious"));
        // other.txt and whatever stood at the target; a third name would be a temporary file left
        // by the refused build.
        QCOMPARE(fileNames(folder.path()).size(), std::size_t(2));
    }

    // Each row repeats a key that has to be unique, and the repeat comes last in its list, after
    // records that are fine.
    void aFailedBuildLeavesNoFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("repeated contact ID") << "contact";
        QTest::newRow("repeated sale ID") << "sale";
        QTest::newRow("repeated property") << "property";
    }

    void aFailedBuildLeavesNoFile()
    {
        QFETCH(QString, fault);
        TestFolder folder;
        DatabaseContent content = sample::content();
        if (fault == "contact")
            content.contacts.push_back(content.contacts.front());
        else if (fault == "sale")
            content.sales.push_back(content.sales.back());
        else
            content.properties.push_back({"seed", "8"});

        EXPECT_FAULT(Fault::HostCallFailed, DatabaseFile::create(folder / "db.sqlite", content));
        // Neither the database itself nor a temporary file may remain.
        QVERIFY(fileNames(folder.path()).empty());
    }

    void aMissingFolderIsAFileFault()
    {
        TestFolder folder;
        // The folder "no" does not exist. Creation must report that as a path problem and must not
        // make the folder itself.
        EXPECT_FAULT(Fault::FileAccess,
                     DatabaseFile::create(folder / "no" / "db.sqlite", sample::content()));
        QVERIFY(fileNames(folder.path()).empty());
    }

    void readingWhatIsNotAHostDatabaseFails_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text file") << "text";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("another SQLite file") << "sqlite";
    }

    void readingWhatIsNotAHostDatabaseFails()
    {
        QFETCH(QString, kind);
        TestFolder folder;
        const fs::path file = folder / "x.sqlite";
        // The text is longer than SQLite's 100-byte header, so it is refused for what it holds and
        // not for being short. SQLite opens a zero-byte file as an empty database, so that case
        // has to be noticed by its missing tables. The last file even has a table called contacts,
        // which must not be enough.
        if (kind == "text")
            writeFile(file, "contacts: Ann, Bob\n" + std::string(2000, 'x'));
        else if (kind == "empty")
            writeFile(file, "");
        else
            runSql(file, "CREATE TABLE contacts (id TEXT)");

        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, "not a cmhost database",
                                DatabaseFile::read(file));
        // The short way to the properties needs the same check as the full reading.
        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, "not a cmhost database",
                                DatabaseFile::readProperties(file));
    }

    void readingAnotherSchemaVersionFails()
    {
        TestFolder folder;
        const auto file = makeDatabase(folder / "db.sqlite");
        // All else in the file stays valid, so the version number is the one reason to refuse it,
        // and the message must name the version found.
        runSql(file, "UPDATE schema_version SET version = 2");
        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, "schema version 2", DatabaseFile::read(file));
    }

    // A file made elsewhere has no check on the list number: any number it holds is refused
    // before it picks a list.
    void readingAListNumberOutOfRangeFails_data()
    {
        QTest::addColumn<QString>("number");
        QTest::newRow("zero") << "0";
        QTest::newRow("four") << "4";
        QTest::newRow("negative") << "-1";
        // The largest integer SQLite can store. Cut to 32 bits it would become -1, so the message
        // below also proves that the number was read in full.
        QTest::newRow("largest") << "9223372036854775807";
    }

    void readingAListNumberOutOfRangeFails()
    {
        QFETCH(QString, number);
        TestFolder folder;
        const auto file = makeDatabase(folder / "db.sqlite");
        const std::string sql = "PRAGMA ignore_check_constraints = ON; "
                                "INSERT INTO list_items (list, pos, item) VALUES ("
                                + number.toStdString() + ", 1, 'Widget')";
        runSql(file, sql.c_str());
        const std::string expected =
            "holds list number " + number.toStdString() + "; the lists are 1 to 3";
        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, expected, DatabaseFile::read(file));
    }

    void readingAMissingFileIsAFileFault()
    {
        TestFolder folder;
        EXPECT_FAULT(Fault::FileAccess, DatabaseFile::read(folder / "missing.sqlite"));
        // SQLite by default creates a missing file on opening; reading must not leave one behind.
        QVERIFY(!fs::exists(folder / "missing.sqlite"));
    }

    // What an interrupted build left goes with the next one; a living process's file stays.
    void staleTemporaryFilesAreSwept()
    {
        TestFolder folder;
        // Temporary names carry the number of the process that builds. The test's own number
        // stands for a build that is still running.
        const std::string live = ".cmhost-" + std::to_string(::getpid()) + "-0123456789ab.tmp";
        // Above the largest process number the system gives out: certainly gone.
        const std::string gone = ".cmhost-99999999-0123456789ab.tmp";
        // The journal belongs to the dead process's file and has to go with it. The name with "x"
        // holds no process number, so it cannot be judged and stays.
        for (const std::string& name : {live, gone, gone + "-journal", std::string(".cmhost-x.tmp")})
            writeFile(folder / name, "left");
        makeDatabase(folder / "db.sqlite");
        QCOMPARE(fileNames(folder.path()),
                 (std::vector<std::string>{live, ".cmhost-x.tmp", "db.sqlite"}));
    }

    // Another program writing to the database for a moment: the reading waits for it.
    void busyDatabaseIsWaitedFor()
    {
        TestFolder folder;
        const auto file = makeDatabase(folder / "db.sqlite");
        cmhost::SqliteConnection writer(file, cmhost::SqliteConnection::Mode::ReadWrite);
        // Taken before the thread starts, so the reading below meets the lock, which shuts out
        // readers as well as writers.
        writer.exec("BEGIN EXCLUSIVE");
        std::thread finishing([&writer] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            writer.exec("COMMIT");
        });
        const DatabaseContent back = DatabaseFile::read(file);
        // Joined before the comparison, because a failing QCOMPARE returns at once and destroying
        // a thread that was not joined ends the program.
        finishing.join();
        QCOMPARE(back.contacts, sample::content().contacts);
    }

    // A database cut short is the host's, damaged: never "not a cmhost database".
    void truncatedDatabaseIsDamaged()
    {
        TestFolder folder;
        DatabaseContent content = sample::content();
        // Adds 200,000 bytes of names, so that half the file is far more than the first pages. The
        // IDs have twelve characters, such as X00000000007, and fit the buffer with their end
        // mark.
        for (int i = 0; i < 2000; ++i) {
            char id[16];
            std::snprintf(id, sizeof id, "X%011d", i);
            content.contacts.push_back(sample::contact(id, std::string(100, 'n')));
        }
        const auto file = makeDatabase(folder / "db.sqlite", content);
        // The front half keeps the SQLite header and the start of the file, so it can still be
        // recognised as a cmhost database while later pages are missing.
        fs::resize_file(file, fs::file_size(file) / 2);
        EXPECT_FAULT_MENTIONING(Fault::HostCallFailed, "the database is damaged",
                                DatabaseFile::read(file));
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestDatabaseFile)
#include "tst_DatabaseFile.moc"

/*
 * Runs the program-wide settings and path code against real files in the test environment's own
 * folders. A typical test prepares the settings file byte by byte, calls the program's readers and
 * writers, then checks the outcome both through those calls and by opening the file independently.
 * What the program keeps between calls (connector, condition set, lookup folder) and the settings
 * folder on disk are put back before each test function and each data row, so the order of the
 * tests does not matter. Faults are expected as exceptions with a given number, while boxes and
 * endings are collected by a recorder that lives only for one test.
 */
#include "app/ConditionSettings.h"
#include "app/HostIdentifiers.h"
#include "app/HostObjects.h"
#include "app/SavedLookupFile.h"

#include "ExpectFault.h"
#include "ProgramRecorder.h"
#include "TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <optional>

#include <sys/stat.h>

using namespace app;

// Lets std::string serve as the type of a test data column, which QTest keeps in its table by
// meta-type.
Q_DECLARE_METATYPE(std::string)

// The program-wide seams without widgets: the host connector, the settings of the condition fields
// and of the host's identifiers, and the saved-lookup file. None of them ends the program or shows
// a box.
class TestProgramSeams : public QObject {
    Q_OBJECT

    std::optional<ProgramRecorder> m_program;

    // boxes() and endings() read through m_program, which is filled only from init() to cleanup();
    // calling them outside a test would dereference an empty optional.
    const QList<ui::MessageBoxRequest>& boxes() const { return m_program->boxes(); }
    const QList<int>& endings() const { return m_program->ends(); }

    // Spelled out here instead of being asked of the program, so that a program storing its
    // settings elsewhere fails the tests.
    QString settingsFolder() const { return testEnvironment().configHome() + "/Orvalen"; }

    // Gives an empty text for a missing file as well as for an empty one, which lets
    // hostIdentifiers() compare before and after even in the row without a file.
    QString readSettingsFile() const
    {
        QFile file(settingsFolder() + "/Orvalen.conf");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }

    // Handles both things that can stand at this path: QFile::remove does not delete a folder, and
    // removeRecursively clears a folder with its contents. The results are ignored because often
    // there is nothing to remove.
    void removeSettings() const
    {
        QFile::remove(settingsFolder()); // a file standing where the folder belongs
        QDir(settingsFolder()).removeRecursively();
    }

private slots:
    // Qt builds AppLocalDataLocation from the application name among others, so the name has to be
    // set before the saved-lookup test asks for that folder.
    void initTestCase() { QCoreApplication::setApplicationName("Orvalen"); }

    void init()
    {
        m_program.emplace();
        setHostConnector(nullptr);
        conditions::resetConditionSet();
        removeSettings();
        // The tests that choose a folder do not set it back; the test of the default folder relies
        // on this line.
        SavedLookupFile::setFolder({});
    }

    // QTest calls this also after a failed check has left the test early, so a blocking file in
    // place of the settings folder does not outlive its test.
    void cleanup()
    {
        m_program.reset();
        removeSettings();
    }

    void noConnectorMeansHostNotRunning()
    {
        EXPECT_FAULT(host::Fault::HostNotRunning, hostConnector());
    }

    void settingsRoundTrip_data()
    {
        QTest::addColumn<std::string>("field0");
        QTest::addColumn<std::string>("field1");
        QTest::addColumn<std::string>("stored0");
        QTest::addColumn<std::string>("stored1");
        QTest::newRow("both fields") << std::string("Units") << std::string("Products")
                                     << std::string("Units") << std::string("Products");
        // "Types" comes from the values the test stores first: an empty second name leaves Cond1
        // alone.
        QTest::newRow("second empty keeps the old one")
            << std::string("Amounts") << std::string() << std::string("Amounts")
            << std::string("Types");
        // The two fields differ: the empty first name replaces "Competitors", while the empty
        // second one again leaves "Types".
        QTest::newRow("first empty is written too")
            << std::string() << std::string() << std::string() << std::string("Types");
    }

    void settingsRoundTrip()
    {
        QFETCH(std::string, field0);
        QFETCH(std::string, field1);
        QFETCH(std::string, stored0);
        QFETCH(std::string, stored1);
        // Stored first so that a name kept and a name written as empty give different results; on
        // a fresh file both would read as empty.
        conditions::ConditionSet earlier;
        earlier.strCondField = {"Competitors", "Types"};
        ConditionSettings::storeFieldNames(earlier);

        conditions::ConditionSet set;
        set.strCondField = {field0, field1};
        ConditionSettings::storeFieldNames(set);
        QCOMPARE(ConditionSettings::readFieldName(0), stored0);
        QCOMPARE(ConditionSettings::readFieldName(1), stored1);
        // The store is the user's settings file for Orvalen, group Settings.
        QSettings file(settingsFolder() + "/Orvalen.conf", QSettings::IniFormat);
        QCOMPARE(file.value("Settings/Cond0").toString().toStdString(), stored0);
        // A missing key also reads as an empty string, so only this tells that the empty first
        // name was really written.
        QVERIFY(file.contains("Settings/Cond0"));
    }

    void missingSettingsReadEmpty()
    {
        QCOMPARE(ConditionSettings::readFieldName(0), std::string());
        QCOMPARE(ConditionSettings::readFieldName(1), std::string());
        // Reading must not create the folder as a side effect.
        QVERIFY(!QFile::exists(settingsFolder()));
    }

    // The only way a write fails for every user, root included: a file where the folder belongs.
    void unwritableSettingsAreFault75()
    {
        QFile blocker(settingsFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        conditions::ConditionSet set;
        set.strCondField = {"Units", ""};
        EXPECT_FAULT(host::Fault::FileAccess, ConditionSettings::storeFieldNames(set));
        // Once the folder can be made, the next write stores what it is given, nothing older.
        QVERIFY(QFile::remove(settingsFolder()));
        // A name other than the refused "Units", so that a leftover of the failed write cannot
        // pass for the new one.
        set.strCondField = {"Types", ""};
        ConditionSettings::storeFieldNames(set);
        QCOMPARE(ConditionSettings::readFieldName(0), std::string("Types"));
    }

    // The host's identifiers as the user named them in the settings, or the usual ones.
    void hostIdentifiers_data()
    {
        QTest::addColumn<QByteArray>("content"); // of the settings file; none when empty
        QTest::addColumn<std::string>("application");
        QTest::addColumn<std::string>("database");
        const std::string app = HostIdentifiers::DefaultApplication;
        const std::string db = HostIdentifiers::DefaultDatabase;
        QTest::newRow("no settings file") << QByteArray() << app << db;
        QTest::newRow("other groups only") << QByteArray("[Settings]\nCond0=Units\n") << app << db;
        QTest::newRow("both named")
            << QByteArray("[Host]\nApplicationProgId=Acme.Contacts.App\n"
                          "DatabaseProgId=Acme.Contacts.Db.2\n")
            << std::string("Acme.Contacts.App") << std::string("Acme.Contacts.Db.2");
        // An empty identifier counts as not named and gives the default. The bytes C3 B4 are one
        // letter in UTF-8 and must come back as the same two bytes.
        QTest::newRow("one empty, one non-ASCII")
            << QByteArray("[Host]\nApplicationProgId=\nDatabaseProgId=H\xC3\xB4te.Base\n")
            << app
            << std::string("H\xC3\xB4te.Base");
        QTest::newRow("not an ini file") << QByteArray("this is not an ini file") << app << db;
    }

    void hostIdentifiers()
    {
        QFETCH(QByteArray, content);
        QFETCH(std::string, application);
        QFETCH(std::string, database);
        // For empty content not even the folder is made, so the first row reads with nothing on
        // disk.
        if (!content.isEmpty()) {
            QVERIFY(QDir().mkpath(settingsFolder()));
            QFile file(settingsFolder() + "/Orvalen.conf");
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        }
        const QByteArray before = readSettingsFile().toUtf8();
        const HostIdentifiers identifiers = HostIdentifiers::read();
        QCOMPARE(identifiers.application, application);
        QCOMPARE(identifiers.database, database);
        QCOMPARE(readSettingsFile().toUtf8(), before); // read, never written
        // A host not found is told which names were tried and where to set others.
        const QString place = settingsFolder() + "/Orvalen.conf, group [Host]";
        QCOMPARE(QString::fromStdString(identifiers.place), place);
        // The hint must carry the names in force for this row, whether they came from the file or
        // are the defaults.
        QCOMPARE(QString::fromStdString(identifiers.notFoundHint()),
                 QString::fromStdString("The host was looked for as " + application + " and "
                                        + database + "; other names are set in ")
                     + place + " (ApplicationProgId, DatabaseProgId).");
    }

    // A settings file as the user or a damaged disk left it, found at the start: the run ends as
    // it would have, the new values are stored, and nothing of the old file is lost.
    void settingsFileAsFound_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("keptAside"); // the names of the unreadable copies
        QTest::newRow("not an ini file") << "file" << QByteArray("this is not an ini file")
                                         << QStringList{"Orvalen.conf.unreadable"};
        // The plain suffix is taken by the earlier copy, so the new one gets "-2".
        QTest::newRow("an earlier copy already aside")
            << "earlier copy" << QByteArray("this is not an ini file")
            << QStringList{"Orvalen.conf.unreadable", "Orvalen.conf.unreadable-2"};
        // The copy is expected beside the link's target and under the target's name, not beside
        // the link.
        QTest::newRow("a link to an unreadable file kept elsewhere")
            << "link" << QByteArray("this is not an ini file")
            << QStringList{"real.conf.unreadable"};
        // Opening a FIFO for reading normally blocks until something writes to it, so a program
        // that simply opened the file would hang here.
        QTest::newRow("a FIFO") << "fifo" << QByteArray() << QStringList{"Orvalen.conf.unreadable"};
        // The start is valid: 23 bytes of settings, then 2,097,152 of "#". The file is set aside
        // for its size, and its "Units" must not be read.
        QTest::newRow("larger than any settings file")
            << "file" << QByteArray("[Settings]\nCond0=Units\n") + QByteArray(2 << 20, '#')
            << QStringList{"Orvalen.conf.unreadable"};
        QTest::newRow("readable, with a group of another program part")
            << "file" << QByteArray("[Other]\nkept=yes\n") << QStringList{};
    }

    void settingsFileAsFound()
    {
        QFETCH(QString, layout);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, keptAside);
        // This folder lies outside the settings folder, so removeSettings() does not clear it and
        // an earlier row's copies could still be there.
        QDir(testEnvironment().root() + "/kept").removeRecursively();
        QVERIFY(QDir().mkpath(settingsFolder()));
        QVERIFY(QDir().mkpath(testEnvironment().root() + "/kept"));
        const QString link = settingsFolder() + "/Orvalen.conf";
        // Where the bytes really are. Without a link both paths are the same, so the checks below
        // serve every layout.
        const QString real =
            layout == "link" ? testEnvironment().root() + "/kept/real.conf" : link;
        const QString folder = QFileInfo(real).absolutePath();
        if (layout == "link")
            QVERIFY(QFile::link(real, link));
        auto write = [](const QString& path, const QByteArray& bytes) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        if (layout == "fifo")
            QVERIFY(::mkfifo(QFile::encodeName(real).constData(), 0600) == 0);
        else
            QVERIFY(write(real, content));
        // The text differs from the row's content, so an overwritten earlier copy would show.
        if (layout == "earlier copy")
            QVERIFY(write(real + ".unreadable", "older"));

        // An unusable file reads as if nothing were set, without a fault.
        QCOMPARE(ConditionSettings::readFieldName(0), std::string());
        conditions::ConditionSet set;
        set.strCondField = {"Units", "Types"};
        ConditionSettings::storeFieldNames(set);
        QVERIFY(endings().empty() && boxes().empty());
        QCOMPARE(ConditionSettings::readFieldName(0), std::string("Units"));
        QCOMPARE(ConditionSettings::readFieldName(1), std::string("Types"));

        // The new values must go into the link's target; replacing the link with a plain file
        // would cut the user's arrangement.
        QCOMPARE(QFileInfo(link).isSymLink(), layout == "link");
        QSettings stored(real, QSettings::IniFormat);
        QCOMPARE(stored.value("Settings/Cond0").toString(), QString("Units"));
        // QDir::System is needed for the FIFO, which QDir::Files alone leaves out. The names come
        // sorted, so the plain suffix precedes "-2", as in the expected list.
        const QStringList aside =
            QDir(folder).entryList({QFileInfo(real).fileName() + ".unreadable*"},
                                   QDir::Files | QDir::System);
        QCOMPARE(aside, keptAside);
        // The FIFO must have been moved as it is. Its content is not read, since that could block.
        if (layout == "fifo") {
            QVERIFY(!QFileInfo(folder + "/" + keptAside.last()).isFile());
        } else if (!keptAside.isEmpty()) {
            QFile copy(folder + "/" + keptAside.last());
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), content);
        } else {
            // Storing into a readable file keeps the groups it does not write.
            QCOMPARE(stored.value("Other/kept").toString(), QString("yes"));
        }
        if (layout == "earlier copy") {
            QFile earlier(real + ".unreadable");
            QVERIFY(earlier.open(QIODevice::ReadOnly));
            QCOMPARE(earlier.readAll(), QByteArray("older"));
        }
    }

    void savedLookupFileInTheUsersDataFolder()
    {
        const QString expectedFolder =
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        // Makes sure that the test works in its own data folder and not in that of the person
        // running it.
        QVERIFY(expectedFolder.startsWith(testEnvironment().dataHome()));
        QCOMPARE(SavedLookupFile::path(),
                 QDir::toNativeSeparators(expectedFolder + "/~currentLU.lku"));
        // path() has to leave the folder ready, as the host is given only a file name to write to.
        QVERIFY(QFileInfo(expectedFolder).isDir());
    }

    void savedLookupFolderIsTheUsersOwn()
    {
        // Two levels that path() must create, not just the last one.
        const QString folder = testEnvironment().root() + "/lookups/nested";
        SavedLookupFile::setFolder(folder);
        QCOMPARE(SavedLookupFile::path(), QDir::toNativeSeparators(folder + "/~currentLU.lku"));
        const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        // Qt's permission bits hold owner, current user, group and others in one hex digit each.
        // The mask drops the second digit, which repeats the rights of whoever runs the test; a
        // folder of mode 0700 then gives 0x7000, equal to ownerOnly.
        const auto ownerGroupOther = QFile::Permissions(0x7077);
        QCOMPARE(QFile::permissions(folder) & ownerGroupOther, ownerOnly);
        // The host writes the file; the program never creates it itself.
        QVERIFY(!QFile::exists(folder + "/~currentLU.lku"));
    }

    void savedLookupFolderThatCannotBeMadeIsFault75()
    {
        const QString blocker = testEnvironment().root() + "/blocker";
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A folder cannot be made below a plain file, not even by root. setFolder() stands outside
        // the expectation: the fault is due only when path() needs the folder.
        SavedLookupFile::setFolder(blocker + "/lookups");
        EXPECT_FAULT(host::Fault::FileAccess, SavedLookupFile::path());
    }
};

ORVALEN_TEST_GUI_MAIN(TestProgramSeams)
#include "tst_ProgramSeams.moc"

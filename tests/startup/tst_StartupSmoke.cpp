#include "host/cmhost/Session.h"

#include "LockHolderProcess.h"
#include "TestFiles.h"
#include "TestHost.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>

namespace {

std::filesystem::path sessionIn(const QString& dataHome)
{
    return std::filesystem::path(QFile::encodeName(dataHome).toStdString()) / "cmhost";
}

// The user's environment, offscreen, with the plugin that answers the program's message boxes
// as a person would (it writes each box to the program's standard output).
QProcessEnvironment programEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_PLUGIN_PATH", QStringLiteral(ORVALEN_TEST_PLUGINS));
    environment.insert("QT_QPA_GENERIC_PLUGINS", "orvalenboxanswerer");
    return environment;
}

} // namespace

// The real program, started as a user starts it (offscreen), against a stand-in host of the
// test's own.
class TestStartupSmoke : public QObject {
    Q_OBJECT

private slots:
    void programStartsAndShowsItsDialog_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM
        QTest::newRow("as a user starts it") << QStringList() << "offscreen";
        // Qt's own arguments are the dialogs', never a command of the program's.
        QTest::newRow("with Qt's own arguments")
            << QStringList{"-platform", "offscreen", "-style", "Fusion"} << "no-such-platform";
    }

    void programStartsAndShowsItsDialog()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, platform);
        // The user is this test's own: the program inherits its HOME and XDG folders.
        const TestEnvironment& user = testEnvironment();
        const QString dataHome = user.dataHome();

        // The user's host: started with a database open, its session where the program looks.
        const TestHost sample;
        cmhost::Session(sessionIn(dataHome)).open(sample.databaseFile());

        QProcess orvalen;
        QProcessEnvironment environment = programEnvironment();
        environment.insert("QT_QPA_PLATFORM", platform);
        orvalen.setProcessEnvironment(environment);
        orvalen.setProcessChannelMode(QProcess::ForwardedChannels);
        orvalen.start(QStringLiteral(ORVALEN_PROGRAM), arguments);
        QVERIFY(orvalen.waitForStarted());

        // The dialog is up once the host has saved its current lookup for it.
        const QString savedLookup = dataHome + "/Orvalen/~currentLU.lku";
        QVERIFY(QTest::qWaitFor(
            [&] { return QFile::exists(savedLookup) || orvalen.state() == QProcess::NotRunning; },
            60000));
        QVERIFY2(orvalen.state() == QProcess::Running, "the program ended before its dialog");
        QVERIFY(QFile::exists(savedLookup));
        // Nothing of the run has reached the host or the settings yet.
        QVERIFY(cmhost::Session(sessionIn(dataHome)).state().views.empty());
        QVERIFY(!QFile::exists(user.configHome() + "/Orvalen"));

        orvalen.terminate();
        QVERIFY(orvalen.waitForFinished());
        // The lookup file is the host's: it stays.
        QVERIFY(QFile::exists(savedLookup));
        QFile::remove(savedLookup);
    }

    // Started where there is no display (a terminal without a desktop): one line that says so,
    // and status 1, never Qt's plugin messages and an abort.
    void withoutADisplayTheProgramSaysSo()
    {
        QProcessEnvironment environment = programEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        QProcess orvalen;
        orvalen.setProcessEnvironment(environment);
        orvalen.start(QStringLiteral(ORVALEN_PROGRAM), {});
        QVERIFY(orvalen.waitForFinished(60000));
        QCOMPARE(orvalen.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orvalen.exitCode(), 1);
        QCOMPARE(QString::fromLocal8Bit(orvalen.readAllStandardError()),
                 QString("orvalen: the dialogs need a display, and none can be reached; "
                         "\"orvalen lookup\" runs without one\n"));
    }

    // A whole lookup by hand, as the README's first session makes one: the conditions defined in
    // the editor, Done, OK; the host shows the contacts that meet them, and the field is kept
    // for the next start.
    void programMakesALookupThroughTheEditor()
    {
        const QString settingsFolder = testEnvironment().configHome() + "/Orvalen";
        // The settings this run writes are not left for the other starts.
        const auto forgetSettings =
            qScopeGuard([&] { QDir(settingsFolder).removeRecursively(); });
        QTemporaryDir dataHome(testEnvironment().root() + "/data-XXXXXX");
        QProcessEnvironment environment = programEnvironment();
        environment.insert("XDG_DATA_HOME", dataHome.path());
        environment.insert("QT_QPA_GENERIC_PLUGINS", "orvalenboxanswerer,orvalenuserscript");
        environment.insert("ORVALEN_USER_SCRIPT", "click optHave1\n"
                                                  "click cmdConditions\n"
                                                  "pick cmbMain0 Types\n"
                                                  "select lstMainCriteria0 Renewal\n"
                                                  "click cmdDone\n"
                                                  "click cmdOK\n");
        // The sample: the one record of type Renewal is Zoe's.
        const TestHost sample;
        cmhost::Session session(sessionIn(dataHome.path()));
        session.open(sample.databaseFile());

        QProcess orvalen;
        orvalen.setProcessEnvironment(environment);
        orvalen.start(QStringLiteral(ORVALEN_PROGRAM), {});
        QVERIFY(orvalen.waitForFinished(60000));
        const QString shown = QString::fromLocal8Bit(orvalen.readAllStandardOutput());
        QCOMPARE(orvalen.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orvalen.exitCode(), 0);
        QVERIFY2(shown.endsWith("step: click cmdOK\n"), qPrintable(shown));
        QVERIFY2(!shown.contains('['), qPrintable(shown));

        const auto state = session.state();
        QCOMPARE(state.views.size(), std::size_t(1));
        QCOMPARE(state.views[0].contacts, Ids{"ZZZZZZ000001"});
        QCOMPARE(QSettings(settingsFolder + "/Orvalen.conf", QSettings::IniFormat)
                     .value("Settings/Cond0")
                     .toString(),
                 QStringLiteral("Types"));
    }

    // Folders whose names are not ASCII: the host's session and database, and the program's saved
    // lookup, which Add has the host read back.
    void programWorksInFoldersOfAnyName()
    {
        // The settings this run writes are not left for the other starts.
        const auto forgetSettings = qScopeGuard(
            [] { QDir(testEnvironment().configHome() + "/Orvalen").removeRecursively(); });
        QTemporaryDir root(testEnvironment().root() + "/data-XXXXXX");
        const QString dataHome = root.filePath(QStringLiteral("Ærø Ünïcødé 😀"));
        QVERIFY(QDir().mkpath(dataHome));
        const std::filesystem::path database =
            makeDatabase(std::filesystem::path(dataHome.toStdU16String()) / u8"Ærø.sqlite");
        cmhost::Session session(sessionIn(dataHome));
        session.open(database);
        session.setLookup({"BBBBBB000004"}); // Bo, who has no sales
        QProcessEnvironment environment = programEnvironment();
        environment.insert("XDG_DATA_HOME", dataHome);
        environment.insert("QT_QPA_GENERIC_PLUGINS", "orvalenboxanswerer,orvalenuserscript");
        environment.insert("ORVALEN_USER_SCRIPT", "click optLookup1\nclick cmdOK\n");

        QProcess orvalen;
        orvalen.setProcessEnvironment(environment);
        orvalen.start(QStringLiteral(ORVALEN_PROGRAM), {});
        QVERIFY(orvalen.waitForFinished(60000));
        const QString shown = QString::fromUtf8(orvalen.readAllStandardOutput());
        QCOMPARE(orvalen.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orvalen.exitCode(), 0);
        QVERIFY2(!shown.contains('['), qPrintable(shown));

        const auto state = session.state();
        QCOMPARE(state.openDatabase, std::optional(cmhost::Session::resolved(database)));
        QCOMPARE(state.views.size(), std::size_t(1));
        QCOMPARE(state.views[0].contacts,
                 (Ids{"ZZZZZZ000001", "AAAAAA000002", "MMMMMM000003", "BBBBBB000004"}));
        QVERIFY(QFile::exists(dataHome + "/Orvalen/~currentLU.lku"));
    }

    // Starts that end before the dialog: a refusal with its message and status 0, or a fault
    // with its report (box and standard error) and status 1.
    void startEndsBeforeTheDialog_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("fault");
        QTest::newRow("another instance runs")
            << "another instance" << 0
            << "[Sales/Opportunities Lookup]\nAn instance of this program is already running !\n"
            << "";
        QTest::newRow("no database open")
            << "no database" << 0 << "[Orvalen]\nPlease open a database before running Orvalen!\n"
            << "";
        QTest::newRow("host not running")
            << "no host" << 1 << "[Orvalen]\nRun-time error '429':\n\n"
            << "Run-time error '429':\n\n";
        QTest::newRow("no folder to find the host in")
            << "no data folder" << 1 << "[Orvalen]\nRun-time error '75':\n\n"
            << "Run-time error '75':\n\n";
        // A byte that is no UTF-8 in the folder's name: never mapped to another folder.
        QTest::newRow("data folder name not valid in the encoding")
            << "XDG_DATA_HOME" << 1 << "[Orvalen]\nRun-time error '75':\n\n"
            << "Run-time error '75':\n\nPath/File access error: the folder name";
        QTest::newRow("settings folder name not valid in the encoding")
            << "XDG_CONFIG_HOME" << 1 << "[Orvalen]\nRun-time error '75':\n\n"
            << "Run-time error '75':\n\nPath/File access error: the folder name";
    }

    void startEndsBeforeTheDialog()
    {
        QFETCH(QString, situation);
        QFETCH(int, status);
        QFETCH(QString, box);
        QFETCH(QString, fault);
        QTemporaryDir dataHome(testEnvironment().root() + "/data-XXXXXX");
        QProcessEnvironment environment = programEnvironment();
        environment.insert("XDG_DATA_HOME", dataHome.path());

        const TestHost sample;
        cmhost::Session session(sessionIn(dataHome.path()));
        // Another instance of the same user: its lock in the same data folder.
        LockHolderProcess running(environment);
        if (situation != "no host")
            session.open(sample.databaseFile());
        if (situation == "no database")
            session.close();
        if (situation == "another instance")
            QCOMPARE(running.start(), QString("held"));
        if (situation == "no data folder") {
            environment.remove("HOME");
            environment.remove("XDG_DATA_HOME");
        }

        QProcess orvalen;
        orvalen.setProcessEnvironment(environment);
        if (situation.startsWith("XDG_")) {
            // The environment takes only text; the shell adds the byte to the folder's name.
            const QString withByte = situation + "=\"$" + situation + "/a$(printf '\\377')b\"";
            orvalen.start("sh", {"-c", withByte + " exec \"$0\"", QStringLiteral(ORVALEN_PROGRAM)});
        } else {
            orvalen.start(QStringLiteral(ORVALEN_PROGRAM), {});
        }
        QVERIFY(orvalen.waitForFinished(60000));
        const QString shown = QString::fromLocal8Bit(orvalen.readAllStandardOutput());
        const QString errors = QString::fromLocal8Bit(orvalen.readAllStandardError());

        QCOMPARE(orvalen.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orvalen.exitCode(), status);
        if (fault.isEmpty()) {
            QCOMPARE(shown, box);
            QVERIFY2(!errors.contains("Run-time error"), qPrintable(errors));
        } else {
            // One box, its text the same as the report on standard error.
            QVERIFY2(shown.startsWith(box) && shown.count('[') == 1, qPrintable(shown));
            const QString report = shown.mid(shown.indexOf('\n') + 1);
            QVERIFY2(report.size() > fault.size() + 1, qPrintable(report));
            QVERIFY2(errors.contains(report), qPrintable(errors));
            QVERIFY2(report.startsWith(fault), qPrintable(report));
        }
        // Neither the folder named nor one of another name was made for it.
        for (const QString& home : {dataHome.path(), testEnvironment().configHome()})
            QVERIFY(QDir(home).entryList({"a*b"}, QDir::AllEntries | QDir::System).isEmpty());
        // No start that ends here leaves a setting or a saved lookup behind.
        QVERIFY(!QFile::exists(testEnvironment().configHome() + "/Orvalen"));
        QVERIFY(!QFile::exists(dataHome.path() + "/Orvalen/~currentLU.lku"));
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestStartupSmoke)
#include "tst_StartupSmoke.moc"

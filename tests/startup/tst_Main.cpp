#include "app/HostObjects.h"
#include "app/SavedLookupFile.h"
#include "conditions/ConditionSet.h"
#include "host/RecordingHost.h"
#include "startup/Main.h"
#include "startup/SingleInstance.h"
#include "startup/Splash.h"
#include "ui/MessageBoxes.h"
#include "ui/ProgramEnd.h"

#include "LockHolderProcess.h"
#include "ProgramRecorder.h"
#include "SplashOnScreen.h"
#include "SplashWatchingConnector.h"
#include "TestHost.h"
#include "TestMain.h"

#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

#include <optional>

using namespace startup;

namespace {

// The host calls of a start that reaches the dialog, as the recording host logs them.
QStringList callsOfAStartThatReachesTheDialog(const QString& savedLookupFile)
{
    return {"HostConnector.createApplication()",
            "Application.OpenFile(\"\")",
            "Application.Views()",
            "Application.IsDBOpen()",
            "HostConnector.createDatabase()",
            "Database.OpenEx(\"\")",
            "Database.ListTable()",
            "Database.Contact()",
            "Application.SaveCurrentLookup(" +
                QString::fromStdString(host::RecordingHost::quoted(
                    app::hostPath(QDir::toNativeSeparators(savedLookupFile)))) +
                ")"};
}

// The host objects released at the dialog's end, in this order. The list table goes with the
// process.
const QStringList CallsOfTheRelease = {"ViewCollection.Release()", "Application.Release()",
                                       "ContactTable.Release()", "Database.Close()",
                                       "Database.Release()"};

} // namespace

// Main's way through the start, driven in-process against a stand-in host of the test's own.
class TestMain : public QObject {
    Q_OBJECT

    std::optional<TestHost> m_host;
    std::shared_ptr<SplashWatchingConnector> m_splashWatch;
    std::shared_ptr<host::RecordingHost> m_recording;
    std::optional<ProgramRecorder> m_program;
    QList<bool> m_splashShownAtBox;
    QTemporaryDir m_lookupFolder;

    QString settingsFolder() const { return testEnvironment().configHome() + "/Orvalen"; }
    QString savedLookupFile() const { return m_lookupFolder.path() + "/~currentLU.lku"; }

    const QList<ui::MessageBoxRequest>& boxes() const { return m_program->boxes(); }
    const QList<int>& endings() const { return m_program->ends(); }

    void connectToHost()
    {
        m_splashWatch = std::make_shared<SplashWatchingConnector>(m_host->connector());
        m_recording = std::make_shared<host::RecordingHost>(m_splashWatch);
        app::setHostConnector(m_recording);
    }

    // Every host call the program made, and every host object it released, in order.
    QStringList calls() const
    {
        QStringList lines;
        for (const std::string& line : m_recording->calls())
            lines.append(QString::fromStdString(line));
        return lines;
    }

    // The only box: plain, with an OK button.
    void verifyOnlyBox(const QString& text, const QString& title)
    {
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes()[0].text, text);
        QCOMPARE(boxes()[0].title, title);
        QCOMPARE(boxes()[0].icon, QMessageBox::NoIcon);
        QCOMPARE(boxes()[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    bool nothingStayedOnScreen() const
    {
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                return false;
        }
        return true;
    }

    void verifyRefusedStart(const StartedProgram& started)
    {
        QVERIFY(started.form == nullptr);
        QCOMPARE(endings(), QList<int>{0});
        QVERIFY(!splashShown());
        QVERIFY(nothingStayedOnScreen());
        QVERIFY(!QFile::exists(settingsFolder()));
        QVERIFY(!QFile::exists(savedLookupFile()));
    }

    void verifyFault(const std::unique_ptr<lookup::Form1>& form, int number)
    {
        QVERIFY(form == nullptr);
        QCOMPARE(boxes().size(), 1);
        const QString prefix = QString("Run-time error '%1':\n\n").arg(number);
        QVERIFY2(boxes()[0].text.startsWith(prefix), qPrintable(boxes()[0].text));
        QVERIFY(boxes()[0].text.size() > prefix.size());
        QCOMPARE(boxes()[0].title, QString("Orvalen"));
        QCOMPARE(endings(), QList<int>{1});
        QVERIFY(!splashShown());
    }

private slots:
    void init()
    {
        m_splashShownAtBox.clear();
        m_program.emplace();
        m_program->setBoxNote([this] { m_splashShownAtBox.append(splashShown()); });
        conditions::resetConditionSet();
        QDir(settingsFolder()).removeRecursively();
        QFile::remove(settingsFolder());
        QFile::remove(savedLookupFile());
        app::SavedLookupFile::setFolder(m_lookupFolder.path());
        m_host.emplace();
        connectToHost();
    }

    void cleanup()
    {
        unloadSplash();
        m_program.reset();
        app::setHostConnector(nullptr);
        app::SavedLookupFile::setFolder({});
        m_host.reset();
    }

    void startReachesTheDialog()
    {
        SingleInstance instance;
        const StartedProgram started = Main(instance);
        const std::unique_ptr<lookup::Form1>& form = started.form;
        QVERIFY(form != nullptr);
        QVERIFY(!ui::ProgramEnd::ended());
        QVERIFY(boxes().empty());
        QVERIFY(form->isVisible());
        QVERIFY(!splashShown());
        QVERIFY(m_splashWatch->splashPaintedFirst());
        QCOMPARE(calls(), callsOfAStartThatReachesTheDialog(savedLookupFile()));
        const app::HostObjects& objects = started.run->objects();
        QVERIFY(objects.objApp && objects.objViews && objects.objDB);
        QVERIFY(objects.objListTable && objects.objContacts);
        QVERIFY(!objects.objView);
        // The host saved its current lookup where the program keeps it; no setting is written
        // before the dialog ends.
        QVERIFY(QFile::exists(savedLookupFile()));
        QVERIFY(!QFile::exists(settingsFolder()));
        form->hide();
    }

    void secondInstanceIsRefused()
    {
        LockHolderProcess running;
        QCOMPARE(running.start(), QString("held"));
        const auto viewsBefore = m_host->state().views.size();
        // Where the other instance holds it: the user's data folder for Orvalen, which this
        // test's saved lookup does not use.
#ifdef _WIN32
        SingleInstance instance(
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Orvalen");
#else
        SingleInstance instance(testEnvironment().dataHome() + "/Orvalen");
#endif
        const StartedProgram started = Main(instance);

        verifyOnlyBox("An instance of this program is already running !",
                      "Sales/Opportunities Lookup");
        QCOMPARE(m_splashShownAtBox, QList<bool>{true});
        QCOMPARE(calls(), QStringList());
        QVERIFY(!started.run->objects().objApp && !started.run->objects().objViews);
        QCOMPARE(m_host->state().views.size(), viewsBefore);
        verifyRefusedStart(started);
    }

    void hostWithoutDatabaseIsRefused()
    {
        m_host->closeDatabase();
        SingleInstance instance;
        const StartedProgram started = Main(instance);

        verifyOnlyBox("Please open a database before running Orvalen!", "Orvalen");
        // objApp is released; objViews stays, to go with the run at the program's end.
        const QStringList expected = {"HostConnector.createApplication()",
                                      "Application.OpenFile(\"\")", "Application.Views()",
                                      "Application.IsDBOpen()", "Application.Release()"};
        QCOMPARE(calls(), expected);
        const app::HostObjects& objects = started.run->objects();
        QVERIFY(!objects.objApp);
        QVERIFY(objects.objViews);
        QVERIFY(!objects.objDB);
        verifyRefusedStart(started);
    }

    void hostNotRunning_data()
    {
        QTest::addColumn<bool>("hostGone");
        QTest::newRow("host quit") << true;
        QTest::newRow("no host to reach") << false;
    }

    void hostNotRunning()
    {
        QFETCH(bool, hostGone);
        if (hostGone)
            m_host->quit();
        else
            app::setHostConnector(nullptr);
        SingleInstance instance;
        const StartedProgram started = Main(instance);
        verifyFault(started.form, 429);
        if (hostGone)
            QCOMPARE(calls(), QStringList{"HostConnector.createApplication()"});
        QVERIFY(!QFile::exists(settingsFolder()));
    }

    void cancelLeavesTheEventLoop_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }

    // A lock that cannot be taken is no other instance: the start is a fault, before the host.
    void unusableLockPlaceIsAFault()
    {
        QFile blocker(testEnvironment().root() + "/blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SingleInstance instance(blocker.fileName() + "/folder");
        const StartedProgram started = Main(instance);
        verifyFault(started.form, 75);
        QVERIFY(boxes()[0].text.contains("cannot lock"));
        QCOMPARE(calls(), QStringList());
    }

    // As main() runs it: the real program end leaves the event loop with status 0 once the
    // dialog's Cancel or close box is used, with the host objects released in the same order
    // either way and the settings stored.
    void cancelLeavesTheEventLoop()
    {
        QFETCH(bool, closeBox);
        ui::ProgramEnd::setHandler(nullptr);
        conditions::conditionSet().strCondField = {"", "Units"};
        SingleInstance instance;
        const StartedProgram started = Main(instance);
        const std::unique_ptr<lookup::Form1>& form = started.form;
        QVERIFY(form != nullptr);
        auto* cancel = form->findChild<QPushButton*>("cmdCancel");
        QVERIFY(cancel != nullptr);
        QTimer::singleShot(0, form.get(), [&form, cancel, closeBox] {
            if (closeBox)
                form->close();
            else
                cancel->click();
        });
        // Should the end never come, leave with a status that no end gives, rather than hang.
        constexpr int NeverEnded = 99;
        QTimer safety;
        safety.setSingleShot(true);
        connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(NeverEnded); });
        safety.start(30000);
        const int result = QCoreApplication::exec();

        QCOMPARE(result, 0);
        QCOMPARE(ui::ProgramEnd::status(), std::optional<int>(0));
        QVERIFY(nothingStayedOnScreen());
        const app::HostObjects& objects = started.run->objects();
        QVERIFY(!objects.objApp && !objects.objViews && !objects.objDB);
        QCOMPARE(calls(), callsOfAStartThatReachesTheDialog(savedLookupFile()) + CallsOfTheRelease);
        QVERIFY(boxes().empty());
        // Where the program keeps them: the settings file, or on Windows the registry.
        const QSettings settings(QStringLiteral("Orvalen"), QStringLiteral("Orvalen"));
        QVERIFY(settings.contains("Settings/Cond0"));
        QCOMPARE(settings.value("Settings/Cond0").toString(), QString());
        QCOMPARE(settings.value("Settings/Cond1").toString(), QString("Units"));
        // The host's saved lookup stays after the end.
        QVERIFY(QFile::exists(savedLookupFile()));
    }

    // The dialog's end stores the settings; a store that cannot be written ends the program as a
    // fault, after the host objects are released.
    void failingSettingsWriteIsFault75()
    {
#ifdef _WIN32
        QSKIP("The user's own registry key takes every write");
#endif
        SingleInstance instance;
        const StartedProgram started = Main(instance);
        const std::unique_ptr<lookup::Form1>& form = started.form;
        QVERIFY(form != nullptr);
        QFile blocker(settingsFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        auto* cancel = form->findChild<QPushButton*>("cmdCancel");
        QVERIFY(cancel != nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);

        verifyFault(nullptr, 75);
        QCOMPARE(calls(), callsOfAStartThatReachesTheDialog(savedLookupFile()) + CallsOfTheRelease);
        QFile::remove(settingsFolder());
    }
};

ORVALEN_TEST_GUI_MAIN(TestMain)
#include "tst_Main.moc"

#include "conditions/ConditionSet.h"
#include "startup/HostObjects.h"
#include "startup/Main.h"
#include "startup/MessageBoxes.h"
#include "startup/ProgramEnd.h"
#include "startup/SavedLookupFile.h"
#include "startup/SingleInstance.h"
#include "startup/Splash.h"

#include "host/cmhost/CmHostConnector.h"
#include "host/cmhost/Session.h"

#include "LockHolderProcess.h"
#include "SampleHost.h"
#include "TestMain.h"

#include <QDir>
#include <QPushButton>
#include <QSettings>

#include <optional>
#include <vector>

using namespace startup;

// Main's way through the start, driven in-process against a stand-in host of the test's own.
class TestMain : public QObject {
    Q_OBJECT

    struct ShownBox {
        MessageBoxRequest request;
        bool splashShown = false;
    };

    std::optional<SampleHost> m_host;
    std::shared_ptr<CountingConnector> m_connector;
    std::vector<ShownBox> m_boxes;
    std::vector<int> m_endings;
    QTemporaryDir m_lookupFolder;

    QString settingsFolder() const { return testEnvironment().configHome() + "/Orvalen"; }
    QString savedLookupFile() const { return m_lookupFolder.path() + "/~currentLU.lku"; }

    void connectToHost()
    {
        m_connector = std::make_shared<CountingConnector>(
            std::make_shared<cmhost::CmHostConnector>(m_host->sessionFolder()));
        setHostConnector(m_connector);
    }

    bool nothingStayedOnScreen() const
    {
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                return false;
        }
        return true;
    }

    void verifyRefusedStart(const std::unique_ptr<lookup::Form1>& form)
    {
        QVERIFY(form == nullptr);
        QCOMPARE(m_endings, std::vector<int>{0});
        QVERIFY(!splashShown());
        QVERIFY(nothingStayedOnScreen());
        QVERIFY(!QFile::exists(settingsFolder()));
        QVERIFY(!QFile::exists(savedLookupFile()));
        QCOMPARE(m_connector->databases, 0);
    }

    void verifyFault(const std::unique_ptr<lookup::Form1>& form, int number)
    {
        QVERIFY(form == nullptr);
        QCOMPARE(m_boxes.size(), std::size_t(1));
        const QString prefix = QString("Run-time error '%1':\n\n").arg(number);
        QVERIFY2(m_boxes[0].request.text.startsWith(prefix), qPrintable(m_boxes[0].request.text));
        QVERIFY(m_boxes[0].request.text.size() > prefix.size());
        QCOMPARE(m_boxes[0].request.title, QString("Orvalen"));
        QCOMPARE(m_endings, std::vector<int>{1});
        QVERIFY(!splashShown());
    }

private slots:
    void init()
    {
        m_boxes.clear();
        m_endings.clear();
        ProgramEnd::reset();
        ProgramEnd::setHandler([this](int status) { m_endings.push_back(status); });
        MessageBoxes::setResponder([this](const MessageBoxRequest& request) {
            m_boxes.push_back({request, splashShown()});
            return QMessageBox::Ok;
        });
        resetHostObjects();
        conditions::resetConditionSet();
        QDir(settingsFolder()).removeRecursively();
        QFile::remove(settingsFolder());
        QFile::remove(savedLookupFile());
        SavedLookupFile::setFolder(m_lookupFolder.path());
        m_host.emplace();
        connectToHost();
    }

    void cleanup()
    {
        unloadSplash();
        ProgramEnd::setHandler(nullptr);
        ProgramEnd::reset();
        MessageBoxes::setResponder(nullptr);
        resetHostObjects();
        setHostConnector(nullptr);
        SavedLookupFile::setFolder({});
        m_host.reset();
    }

    void startReachesTheDialog()
    {
        SingleInstance instance;
        const std::unique_ptr<lookup::Form1> form = Main(instance);
        QVERIFY(form != nullptr);
        QVERIFY(!ProgramEnd::ended());
        QVERIFY(m_boxes.empty());
        QVERIFY(form->isVisible());
        QVERIFY(!splashShown());
        QVERIFY(m_connector->splashPaintedFirst);
        QCOMPARE(m_connector->applications, 1);
        QCOMPARE(m_connector->databases, 1);
        const HostObjects& objects = hostObjects();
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
        const auto viewsBefore = cmhost::Session(m_host->sessionFolder()).state().views.size();
        SingleInstance instance;
        const std::unique_ptr<lookup::Form1> form = Main(instance);

        QCOMPARE(m_boxes.size(), std::size_t(1));
        QCOMPARE(m_boxes[0].request.text, QString("An instance of this program is already running !"));
        QCOMPARE(m_boxes[0].request.title, QString("Sales/Opportunities Lookup"));
        QCOMPARE(m_boxes[0].request.icon, QMessageBox::NoIcon);
        QCOMPARE(m_boxes[0].request.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(m_boxes[0].splashShown);
        QCOMPARE(m_connector->applications, 0);
        QVERIFY(!hostObjects().objApp && !hostObjects().objViews);
        QCOMPARE(cmhost::Session(m_host->sessionFolder()).state().views.size(), viewsBefore);
        verifyRefusedStart(form);
    }

    void hostWithoutDatabaseIsRefused()
    {
        m_host->closeDatabase();
        SingleInstance instance;
        const std::unique_ptr<lookup::Form1> form = Main(instance);

        QCOMPARE(m_boxes.size(), std::size_t(1));
        QCOMPARE(m_boxes[0].request.text, QString("Please open a database before running Orvalen!"));
        QCOMPARE(m_boxes[0].request.title, QString("Orvalen"));
        QCOMPARE(m_boxes[0].request.icon, QMessageBox::NoIcon);
        QCOMPARE(m_boxes[0].request.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(m_connector->applications, 1);
        QVERIFY(!hostObjects().objApp);
        QVERIFY(!hostObjects().objDB);
        verifyRefusedStart(form);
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
            setHostConnector(nullptr);
        SingleInstance instance;
        const std::unique_ptr<lookup::Form1> form = Main(instance);
        verifyFault(form, 429);
        QVERIFY(!QFile::exists(settingsFolder()));
    }

    // As main() runs it: the real program end leaves the event loop with status 0 once the
    // dialog's close box is used, with the host objects released and the settings stored.
    void cancelLeavesTheEventLoop()
    {
        ProgramEnd::setHandler(nullptr);
        conditions::conditionSet().strCondField = {"", "Units"};
        SingleInstance instance;
        const std::unique_ptr<lookup::Form1> form = Main(instance);
        QVERIFY(form != nullptr);
        QTimer::singleShot(0, form.get(), [&form] { form->close(); });
        // Should the end never come, leave with a status that no end gives, rather than hang.
        constexpr int NeverEnded = 99;
        QTimer safety;
        safety.setSingleShot(true);
        connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(NeverEnded); });
        safety.start(30000);
        const int result = QCoreApplication::exec();

        QCOMPARE(result, 0);
        QCOMPARE(ProgramEnd::status(), std::optional<int>(0));
        QVERIFY(nothingStayedOnScreen());
        QVERIFY(!hostObjects().objApp && !hostObjects().objViews && !hostObjects().objDB);
        QVERIFY(m_boxes.empty());
        QSettings settings(settingsFolder() + "/Orvalen.conf", QSettings::IniFormat);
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
        SingleInstance instance;
        const std::unique_ptr<lookup::Form1> form = Main(instance);
        QVERIFY(form != nullptr);
        QFile blocker(settingsFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        auto* cancel = form->findChild<QPushButton*>("cmdCancel");
        QVERIFY(cancel != nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);

        verifyFault(nullptr, 75);
        QVERIFY(!hostObjects().objApp && !hostObjects().objDB);
        QFile::remove(settingsFolder());
    }
};

ORVALEN_TEST_GUI_MAIN(TestMain)
#include "tst_Main.moc"

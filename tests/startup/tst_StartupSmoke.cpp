#include "host/cmhost/Session.h"

#include "TestHost.h"
#include "TestMain.h"

#include <QFile>
#include <QProcess>

// The real program, started as a user starts it (offscreen), against a stand-in host of the
// test's own, until its dialog is up.
class TestStartupSmoke : public QObject {
    Q_OBJECT

private slots:
    void programStartsAndShowsItsDialog()
    {
        // The user is this test's own: the program inherits its HOME and XDG folders.
        const TestEnvironment& user = testEnvironment();
        const QString dataHome = user.dataHome();

        // The user's host: started with a database open, its session where the program looks.
        const TestHost sample;
        const std::filesystem::path session =
            std::filesystem::path(QFile::encodeName(dataHome).toStdString()) / "cmhost";
        cmhost::Session(session).open(sample.databaseFile());

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess orvalen;
        orvalen.setProcessEnvironment(environment);
        orvalen.setProcessChannelMode(QProcess::ForwardedChannels);
        orvalen.start(QStringLiteral(ORVALEN_PROGRAM), {});
        QVERIFY(orvalen.waitForStarted());

        // The dialog is up once the host has saved its current lookup for it.
        const QString savedLookup = dataHome + "/Orvalen/~currentLU.lku";
        QVERIFY(QTest::qWaitFor(
            [&] { return QFile::exists(savedLookup) || orvalen.state() == QProcess::NotRunning; },
            60000));
        QVERIFY2(orvalen.state() == QProcess::Running, "the program ended before its dialog");
        QVERIFY(QFile::exists(savedLookup));
        // Nothing of the run has reached the host or the settings yet.
        QVERIFY(cmhost::Session(session).state().views.empty());
        QVERIFY(!QFile::exists(user.configHome() + "/Orvalen"));

        orvalen.terminate();
        QVERIFY(orvalen.waitForFinished());
        // The lookup file is the host's: it stays.
        QVERIFY(QFile::exists(savedLookup));
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestStartupSmoke)
#include "tst_StartupSmoke.moc"

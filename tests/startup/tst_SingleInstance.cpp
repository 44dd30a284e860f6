#include "startup/SingleInstance.h"

#include "LockHolderProcess.h"
#include "TestMain.h"

#include <QDir>

#include <unistd.h>

using namespace startup;

class TestSingleInstance : public QObject {
    Q_OBJECT

    QString lockFile() const
    {
        return testEnvironment().runtimeDir() + QString("/orvalen-%1.lock").arg(::getuid());
    }

private slots:
    // As the program names itself (the lock records the name of the process that holds it).
    void initTestCase() { QCoreApplication::setApplicationName("Orvalen"); }

    void liveInstanceKeepsItsLock()
    {
        LockHolderProcess other;
        QCOMPARE(other.start(), QString("held"));
        QVERIFY(QFile::exists(lockFile()));
        SingleInstance instance;
        QVERIFY(!instance.acquire());
        other.stop();
        QVERIFY(!QFile::exists(lockFile()));
        QVERIFY(instance.acquire());
    }

    void deadInstanceLockIsTakenOver()
    {
        LockHolderProcess crashed;
        QCOMPARE(crashed.start(), QString("held"));
        crashed.kill();
        QVERIFY(QFile::exists(lockFile()));
        SingleInstance instance;
        QVERIFY(instance.acquire());
    }

    void lockIsHeldForTheInstancesLife()
    {
        {
            SingleInstance instance;
            QVERIFY(instance.acquire());
            QVERIFY(instance.acquire()); // asking again changes nothing
            LockHolderProcess second;
            QCOMPARE(second.start(), QString("refused"));
        }
        LockHolderProcess next;
        QCOMPARE(next.start(), QString("held"));
        next.stop();
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_SingleInstance.moc"

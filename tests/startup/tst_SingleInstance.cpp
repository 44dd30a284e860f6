#include "startup/SingleInstance.h"

#include "ExpectFault.h"
#include "LockHolderProcess.h"
#include "TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QScopeGuard>


using namespace startup;

namespace {

const auto OwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

void makeFile(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

    std::optional<QTemporaryDir> m_place;

    QString lockFile() const { return testEnvironment().dataHome() + "/Orvalen/orvalen.lock"; }
    QString place(const QString& name) const { return m_place->filePath(name); }

private slots:
    // As the program names itself (the lock records the name of the process that holds it).
    void initTestCase() { QCoreApplication::setApplicationName("Orvalen"); }

    void init()
    {
        m_place.emplace(testEnvironment().root() + "/place-XXXXXX");
        makeFile(place("file"));
        QVERIFY(QDir().mkpath(testEnvironment().dataHome() + "/Orvalen"));
    }

    void cleanup() { m_place.reset(); }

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

    // What a crash, a full disk or a careless hand can leave at the lock's place, found by the
    // next start: a lock that names no live process is taken over once it is older than the moment
    // an instance needs to write it; what is no lock file at all is a fault naming it.
    void leftoverAtTheLocksPlace_data()
    {
        QTest::addColumn<QString>("leftover");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<QString>("outcome"); // "taken", "refused" or the fault's text
        QTest::newRow("empty") << "file" << QByteArray() << 60 << "taken";
        QTest::newRow("random bytes") << "file" << QByteArray("\x93\x01\xfe garbage\n\n") << 60
                                      << "taken";
        QTest::newRow("no process number") << "file" << QByteArray("none\nOrvalen\nhost\n") << 60
                                           << "taken";
        QTest::newRow("empty, just being written") << "file" << QByteArray() << 0 << "refused";
        QTest::newRow("a folder") << "folder" << QByteArray() << 60
                                  << "the lock " + lockFile() + " is not a regular file";
        QTest::newRow("a symbolic link") << "link" << QByteArray() << 60
                                         << "the lock " + lockFile() + " is not a regular file";
    }

    void leftoverAtTheLocksPlace()
    {
        QFETCH(QString, leftover);
        QFETCH(QByteArray, content);
        QFETCH(int, ageSeconds);
        QFETCH(QString, outcome);
        if (leftover == "folder") {
            QVERIFY(QDir().mkdir(lockFile()));
        } else if (leftover == "link") {
            QVERIFY(QFile::link(place("file"), lockFile()));
        } else {
            QFile file(lockFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), content.size());
            QVERIFY(file.flush()); // a write at the close would make the file new again
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                     QFileDevice::FileModificationTime));
        }
        const auto cleanUp = qScopeGuard([this] {
            QFile::remove(lockFile());
            QDir().rmdir(lockFile());
        });
        SingleInstance instance;
        if (outcome == "taken" || outcome == "refused") {
            QCOMPARE(instance.acquire(), outcome == "taken");
            return;
        }
        EXPECT_FAULT_MENTIONING(host::Fault::FileAccess, outcome.toStdString(), instance.acquire());
        QVERIFY(QFileInfo::exists(lockFile())); // nothing of the user's is removed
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

    // A scheduled job, another terminal or a session without a runtime folder meets the same lock
    // as the dialogs: its place depends on none of the session's own folders.
    void oneLockWhateverTheSessionSays_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value"); // empty: the variable is not set
        QTest::newRow("no runtime folder") << "XDG_RUNTIME_DIR" << "";
        QTest::newRow("another runtime folder") << "XDG_RUNTIME_DIR" << "place/runtime";
        QTest::newRow("another temporary folder") << "TMPDIR" << "place/temp";
        QTest::newRow("no temporary folder") << "TMPDIR" << "";
    }

    void oneLockWhateverTheSessionSays()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (value.isEmpty()) {
            environment.remove(variable);
        } else {
            const QString folder = place(value.section('/', 1));
            QVERIFY(QDir().mkdir(folder, OwnerOnly));
            environment.insert(variable, folder);
        }
        LockHolderProcess other(environment);
        QCOMPARE(other.start(), QString("held"));
        // Nothing on its standard error: a job's mail stays empty.
        QCOMPARE(other.standardError(), QByteArray());
        SingleInstance instance;
        QVERIFY(!instance.acquire());
        QCOMPARE(instance.holder(), "the lock " + lockFile() + " is held by process "
                                        + QString::number(other.processId()) + " on this machine");
        other.stop();
        QVERIFY(instance.acquire());
    }

    // Whether the process that holds a lock made on another machine (a home folder shared over
    // the network) still runs cannot be seen from here: the lock is kept, and the refusal tells
    // where it is and what to do.
    void lockOfAnotherMachineIsKept()
    {
        QFile file(lockFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("4242\nOrvalen\nfaraway-machine\n") > 0);
        QVERIFY(file.flush()); // a write at the close would make the file new again
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-30),
                                 QFileDevice::FileModificationTime));
        file.close();
        const auto cleanUp = qScopeGuard([this] { QFile::remove(lockFile()); });
        SingleInstance instance;
        QVERIFY(!instance.acquire());
        QCOMPARE(instance.holder(),
                 "the lock " + lockFile()
                     + " is held by process 4242 on the machine faraway-machine; if Orvalen runs "
                       "there no more, remove the lock");
        QVERIFY(QFile::exists(lockFile()));
    }

    // A place where no lock can be taken is a fault, never taken for another instance.
    void unusableLockPlaceIsFault75_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("mentioning");
        QTest::newRow("folder missing") << "file/folder" << "cannot lock";
        QTest::newRow("data folder cannot be made") << "" << "cannot create the folder";
    }

    void unusableLockPlaceIsFault75()
    {
        QFETCH(QString, folder);
        QFETCH(QString, mentioning);
        if (folder.isEmpty()) {
            // A file where the data folder belongs.
            QVERIFY(QDir(testEnvironment().dataHome() + "/Orvalen").removeRecursively());
            makeFile(testEnvironment().dataHome() + "/Orvalen");
        }
        const auto cleanUp = qScopeGuard([] {
            QFile::remove(testEnvironment().dataHome() + "/Orvalen");
        });
        SingleInstance instance(folder.isEmpty() ? QString() : place(folder));
        EXPECT_FAULT_MENTIONING(host::Fault::FileAccess, mentioning.toStdString(),
                                instance.acquire());
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_SingleInstance.moc"

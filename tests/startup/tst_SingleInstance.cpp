#include "startup/SingleInstance.h"

#include "ExpectFault.h"
#include "LockHolderProcess.h"
#include "TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QScopeGuard>

#include <sys/stat.h>
#include <unistd.h>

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

    QString lockFile() const { return testEnvironment().runtimeDir() + "/orvalen.lock"; }
    QString place(const QString& name) const { return m_place->filePath(name); }
    QString privateFolder() const { return place("temp/orvalen-" + QString::number(::getuid())); }

private slots:
    // As the program names itself (the lock records the name of the process that holds it).
    void initTestCase() { QCoreApplication::setApplicationName("Orvalen"); }

    void init()
    {
        m_place.emplace(testEnvironment().root() + "/place-XXXXXX");
        QVERIFY(QDir().mkdir(place("temp")));
        makeFile(place("file"));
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

    // Without a runtime folder the lock goes into a folder that only the user can enter, never
    // straight into the shared temporary folder.
    void noRuntimeFolderMeansAFolderOfOurOwn()
    {
        SingleInstance first({}, place("temp"));
        QCOMPARE(first.lockPath(), privateFolder() + "/orvalen.lock");
        QVERIFY(first.acquire());
        QVERIFY(QFile::exists(privateFolder() + "/orvalen.lock"));
        QCOMPARE(QFile::permissions(privateFolder()) & QFile::Permissions(0x7077), OwnerOnly);
        // The next start finds the folder and the lock in it.
        SingleInstance second({}, place("temp"));
        QVERIFY(!second.acquire());
    }

    // A place where no lock can be taken is a fault, never taken for another instance.
    void unusableLockPlaceIsFault75_data()
    {
        QTest::addColumn<QString>("runtimeFolder");
        QTest::addColumn<QString>("privateFolderIs");
        QTest::addColumn<QString>("mentioning");
        QTest::newRow("runtime folder missing") << "file/runtime" << "" << "cannot lock";
        QTest::newRow("temporary folder missing") << "" << "unmakeable" << "cannot create";
        QTest::newRow("no temporary folder") << "" << "none" << "no runtime or temporary";
        QTest::newRow("private folder is a file") << "" << "file" << "is not a folder";
        QTest::newRow("private folder is a link") << "" << "link" << "is not a folder";
        QTest::newRow("private folder open to others") << "" << "open" << "other users";
        QTest::newRow("private folder of another user") << "" << "foreign" << "another user";
    }

    void unusableLockPlaceIsFault75()
    {
        QFETCH(QString, runtimeFolder);
        QFETCH(QString, privateFolderIs);
        QFETCH(QString, mentioning);
        QString tempFolder = place("temp");
        const QByteArray folder = QFile::encodeName(privateFolder());
        if (privateFolderIs == "unmakeable") {
            tempFolder = place("file/temp");
        } else if (privateFolderIs == "none") {
            tempFolder.clear();
        } else if (privateFolderIs == "file") {
            makeFile(privateFolder());
        } else if (privateFolderIs == "link") {
            QVERIFY(QDir().mkdir(place("own"), OwnerOnly));
            QVERIFY(QFile::link(place("own"), privateFolder()));
        } else if (privateFolderIs == "open") {
            QVERIFY(::mkdir(folder.constData(), 0700) == 0);
            QVERIFY(::chmod(folder.constData(), 0777) == 0);
        } else if (privateFolderIs == "foreign") {
            QVERIFY(::mkdir(folder.constData(), 0700) == 0);
            if (::chown(folder.constData(), 65534, 65534) != 0)
                QSKIP("only an administrator can give a folder to another user");
        }
        SingleInstance instance(runtimeFolder.isEmpty() ? QString() : place(runtimeFolder),
                                tempFolder);
        EXPECT_FAULT_MENTIONING(host::Fault::FileAccess, mentioning.toStdString(),
                                instance.acquire());
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_SingleInstance.moc"

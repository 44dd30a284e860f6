#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A small executable shell script at `path`.
void writeScript(const QString& path, const QByteArray& body)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

} // namespace

// The demo script, run in a copy of the source tree whose build steps, host and program are
// stand-ins: what it reports is Orvalen's own exit status.
class TestDemoScript : public QObject {
    Q_OBJECT

private slots:
    void endsWithOrvalensStatus_data()
    {
        QTest::addColumn<int>("orvalenStatus");
        QTest::newRow("success") << 0;
        QTest::newRow("fault") << 1;
        QTest::newRow("killed") << 137;
    }

    void endsWithOrvalensStatus()
    {
        QFETCH(int, orvalenStatus);
        QTemporaryDir tree;
        QVERIFY(QDir().mkpath(tree.filePath("scripts")));
        QVERIFY(QFile::copy(QStringLiteral(DEMO_SCRIPT), tree.filePath("scripts/demo")));
        writeScript(tree.filePath("scripts/install-deps"), "exit 0");
        writeScript(tree.filePath("bin/cmake"), "exit 0");
        writeScript(tree.filePath("build/tools/cmhost/cmhost"), "echo \"cmhost $*\"");
        writeScript(tree.filePath("build/src/startup/orvalen"),
                    "exit " + QByteArray::number(orvalenStatus));

        QProcess demo;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", tree.filePath("bin") + ":" + environment.value("PATH"));
        demo.setProcessEnvironment(environment);
        demo.start("bash", {tree.filePath("scripts/demo")});
        QVERIFY(demo.waitForFinished(30000));
        QCOMPARE(demo.exitCode(), orvalenStatus);
        // The host's state is shown however Orvalen ended.
        QCOMPARE(QString::fromUtf8(demo.readAllStandardOutput()),
                 QString("cmhost demo\n\ncmhost show\n"));
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestDemoScript)
#include "tst_DemoScript.moc"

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

// Starts a copy of the demo script in `tree`, with stand-ins for its build steps, host and
// program; the stand-in cmake writes each call's arguments as a line of `tree`/cmake-calls.
void startDemo(QProcess& demo, const QTemporaryDir& tree, int orvalenStatus)
{
    QVERIFY(QDir().mkpath(tree.filePath("scripts")));
    QVERIFY(QFile::copy(QStringLiteral(DEMO_SCRIPT), tree.filePath("scripts/demo")));
    writeScript(tree.filePath("scripts/install-deps"), "exit 0");
    writeScript(tree.filePath("bin/cmake"),
                "echo \"$*\" >>'" + tree.filePath("cmake-calls").toUtf8() + "'");
    writeScript(tree.filePath("build/tools/cmhost/cmhost"), "echo \"cmhost $*\"");
    writeScript(tree.filePath("build/src/startup/orvalen"),
                "exit " + QByteArray::number(orvalenStatus));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", tree.filePath("bin") + ":" + environment.value("PATH"));
    demo.setProcessEnvironment(environment);
    demo.start("bash", {tree.filePath("scripts/demo")});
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
        QProcess demo;
        startDemo(demo, tree, orvalenStatus);
        QVERIFY(demo.waitForFinished(30000));
        QCOMPARE(demo.exitCode(), orvalenStatus);
        // The host's state is shown however Orvalen ended.
        QCOMPARE(QString::fromUtf8(demo.readAllStandardOutput()),
                 QString("cmhost demo\n\ncmhost show\n"));
    }

    // The tests and benchmarks would keep a newcomer waiting for the dialog.
    void buildsOnlyTheProgramAndTheHost()
    {
        QTemporaryDir tree;
        QProcess demo;
        startDemo(demo, tree, 0);
        QVERIFY(demo.waitForFinished(30000));
        QCOMPARE(demo.exitCode(), 0);
        QFile calls(tree.filePath("cmake-calls"));
        QVERIFY(calls.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(calls.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith("-S . -B build "));
        QVERIFY(lines[1].startsWith("--build build "));
        QVERIFY(lines[1].endsWith(" --target orvalen cmhost"));
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestDemoScript)
#include "tst_DemoScript.moc"

#pragma once

#include <QProcess>
#include <QStringList>
#include <QtTest>

// Runs the built cmhost program (its path comes from the build) in this test's environment.
struct CmhostRun {
    int exitCode = -1;
    QString out;
    QString err;

    QStringList errLines() const { return err.split('\n', Qt::SkipEmptyParts); }
};

inline CmhostRun runCmhost(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(CMHOST_PROGRAM), arguments);
    CmhostRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        run.err = "cmhost did not finish: " + process.errorString();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

#pragma once

#include <QProcess>
#include <QStringList>

// Runs the built orvalen program (its path comes from the build) as a script would.
struct OrvalenRun {
    int exitCode = -1;
    QString out;
    QString err;

    QStringList outLines() const { return out.split('\n', Qt::SkipEmptyParts); }
    QStringList errLines() const { return err.split('\n', Qt::SkipEmptyParts); }
};

// In this test's environment, or in `environment`.
inline OrvalenRun runOrvalen(const QStringList& arguments,
                             const QProcessEnvironment& environment =
                                 QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ORVALEN_PROGRAM), arguments);
    OrvalenRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        run.err = "orvalen did not finish: " + process.errorString();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

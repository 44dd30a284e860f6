#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <optional>

// What a built program did when a test ran it as a script would: its exit status and its two
// outputs.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;

    QStringList outLines() const { return out.split('\n', Qt::SkipEmptyParts); }
    QStringList errLines() const { return err.split('\n', Qt::SkipEmptyParts); }
};

// Runs `program` with `arguments` in `environment` (this test's own by default) and waits for it.
// `outputFile` (when given) takes the standard output instead, for example "/dev/full";
// `folder` (when given) is the program's current folder; `standardInput` (when given) is all that
// the program reads on its standard input.
inline ProgramRun runProgram(const QString& program, const QStringList& arguments,
                             const QProcessEnvironment& environment =
                                 QProcessEnvironment::systemEnvironment(),
                             const QString& outputFile = {}, const QString& folder = {},
                             const std::optional<QByteArray>& standardInput = std::nullopt)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (standardInput) {
        process.write(*standardInput);
        process.closeWriteChannel();
    }
    ProgramRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        run.err = program + " did not finish: " + process.errorString();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

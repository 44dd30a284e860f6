#include "TestMain.h"

#include "cli/PlatformConsole.h"
#include "cli/TerminalProgress.h"

#include <QProcess>
#include <QTemporaryFile>

#include <cstdio>
#include <memory>
#include <string>

using cli::TerminalProgress;

// The progress line: for a terminal only, rewritten in place, gone when the run is over.
class TestTerminalProgress : public QObject {
    Q_OBJECT

    // A run of one pass over `records` records; gives what was written.
    static std::string runOver(int records, bool toTerminal, std::chrono::milliseconds showAfter)
    {
        std::string written;
        {
            auto line = std::make_unique<cli::EscapeCodeLine>(
                [&](std::string_view text) { written += text; });
            TerminalProgress progress(toTerminal ? std::move(line) : nullptr, {}, showAfter);
            progress.passStarted("Checking condition 1 of 2");
            for (int i = 0; i < records; ++i)
                progress.recordRead();
        }
        return written;
    }

private slots:
    void aTerminalSeesTheLineAndItsEnd()
    {
        const std::string written = runOver(300, true, std::chrono::milliseconds(0));
        QVERIFY2(written.starts_with("\rChecking condition 1 of 2: 0 records read\x1b[K"),
                 written.c_str());
        QVERIFY2(written.ends_with("\r\x1b[K"), written.c_str());
        QCOMPARE(written.find('\n'), std::string::npos);
    }

    void noTerminalSeesNothing()
    {
        QCOMPARE(runOver(300, false, std::chrono::milliseconds(0)), std::string());
    }

    void aShortRunShowsNothing()
    {
        QCOMPARE(runOver(300, true, std::chrono::hours(1)), std::string());
    }

    // Output that goes to a file or to the null device is read by no person at a terminal.
    void redirectedOutputHasNoLine()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        for (const QString& name : {file.fileName(), QProcess::nullDevice()}) {
            std::FILE* stream = std::fopen(name.toLocal8Bit().constData(), "w");
            QVERIFY(stream);
            QVERIFY2(!cli::platform::progressLineFor(stream), qPrintable(name));
            std::fclose(stream);
        }
        QCOMPARE(file.readAll(), QByteArray());
    }

    // Asked at each pass and every few hundred records, terminal or not.
    void aStopRequestStopsTheRun()
    {
        bool stop = false;
        TerminalProgress progress(nullptr, [&] { return stop; });
        progress.passStarted("Reading sales/opportunity records");
        QVERIFY(!progress.recordRead());
        stop = true;
        bool stopped = false;
        for (int i = 0; i < 1000 && !stopped; ++i)
            stopped = progress.recordRead();
        QVERIFY(stopped);
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestTerminalProgress)
#include "tst_TerminalProgress.moc"

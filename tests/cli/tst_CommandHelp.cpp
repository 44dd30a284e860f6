#include "OrvalenProcess.h"
#include "TestMain.h"

// Every text of the command line that helps a person use it, as the built program prints it:
// each fits an 80-column terminal or console window, where a line that reaches the last column is
// wrapped in the middle of a word.
class CommandHelp : public QObject {
    Q_OBJECT

private slots:
    void fitsAnEightyColumnTerminal_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("onStandardError");
        QTest::newRow("--help") << QStringList{"--help"} << false;
        QTest::newRow("-h") << QStringList{"-h"} << false;
        QTest::newRow("help") << QStringList{"help"} << false;
        QTest::newRow("lookup --help") << QStringList{"lookup", "--help"} << false;
        QTest::newRow("lookup -h") << QStringList{"lookup", "-h"} << false;
        QTest::newRow("check-host --help") << QStringList{"check-host", "--help"} << false;
        // The usage that follows a problem with the arguments.
        QTest::newRow("lookup without a type") << QStringList{"lookup"} << true;
        QTest::newRow("lookup --count with --explain")
            << QStringList{"lookup", "--all", "--count", "--explain", "C00000000001"} << true;
        QTest::newRow("check-host with an unknown option")
            << QStringList{"check-host", "--all"} << true;
        QTest::newRow("an unknown command") << QStringList{"find"} << true;
        QTest::newRow("--version with an argument") << QStringList{"--version", "1"} << true;
    }

    void fitsAnEightyColumnTerminal()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, onStandardError);

        const ProgramRun run = runOrvalen(arguments);

        const QString text = onStandardError ? run.err : run.out;
        QVERIFY2(text.contains(QLatin1String("Usage: orvalen ")), qPrintable(run.err));
        for (const QString& line : text.split(QLatin1Char('\n')))
            QVERIFY2(line.size() <= 79,
                     qPrintable(QStringLiteral("%1 characters: %2").arg(line.size()).arg(line)));
    }
};

ORVALEN_TEST_GUILESS_MAIN(CommandHelp)
#include "tst_CommandHelp.moc"

/*
 * Picks the command from the first argument, has its arguments parsed, runs it and hands back the
 * exit status. Both commands follow one path: a parse gives a request, a problem or neither, and
 * neither means help. An interrupt watch is set up just before the command runs and outlives it,
 * so that a stopped run can clean up before the process ends as the signal asks. Faults that
 * escape a command are written out here and become the fault status.
 */
#include "cli/CommandLine.h"

#include "app/FaultText.h"
#include "cli/CheckHostCommand.h"
#include "cli/InterruptWatch.h"
#include "cli/PlatformConsole.h"
#include "cli/StandardStreams.h"
#include "host/QuotedText.h"

#include <QCoreApplication>

namespace cli {

namespace {

// Every line of the help fits an 80-column terminal or console window with a column to spare
// (a console wraps a line that fills its last column): at most 79 characters.
const QString Usage = QStringLiteral(
    "Usage: orvalen lookup --all | --conditions FILE\n"
    "                      [--mode replace|add|narrow|remove] [--strict]\n"
    "                      [--dry-run | --count | --explain ID] [--json]\n");

// Ends in a comma on purpose: showHelp appends the platform's own words for the status of a
// stopped run, so new text must go above the exit status lines.
const QString Help = QStringLiteral(
    "Without arguments, orvalen opens its dialogs.\n"
    "\n"
    "orvalen lookup builds the host's lookup from its sales/opportunity records,\n"
    "as the dialog's OK does, and has the host show it in a new contact view.\n"
    "  --all              every contact with a sales/opportunity record\n"
    "  --conditions FILE  the contacts whose records meet the one or two conditions\n"
    "                     in FILE (- for standard input)\n"
    "  --mode MODE        replace (the default), add to, narrow or remove from the\n"
    "                     host's current lookup\n"
    "  --strict           refuse items that the host's Products, Types or\n"
    "                     Competitors list does not hold, and ranges that hold\n"
    "                     nothing, instead of warning about them\n"
    "  --dry-run          find the contacts, but leave the host as it is\n"
    "  --count            print only how many contacts the host would show, as a\n"
    "                     dry run\n"
    "  --explain ID       tell why the host would show contact ID or not: its sales\n"
    "                     records against each condition, whether it was found,\n"
    "                     and whether the current lookup holds it, as a dry run\n"
    "  --json             one JSON object instead of one contact ID a line, with\n"
    "                     the days that each date condition was resolved to\n"
    "\n"
    "orvalen check-host reports what the host hands over, for you to send us when\n"
    "a lookup finds what it should not (see orvalen check-host --help).\n"
    "\n"
    "Exit status: 0 contacts found, 3 none found, 2 bad usage, a bad file or a\n"
    "refused start, 1 a fault,\n");

// Help that was asked for goes to standard output and counts as success; usageProblem writes to
// standard error instead.
int showHelp()
{
    const std::string_view stopped = platform::stoppedRunStatus();
    writeToStandardOutput((Usage + QLatin1Char('\n') + Help
                           + QString::fromUtf8(stopped.data(), qsizetype(stopped.size())))
                              .toLocal8Bit()
                              .toStdString());
    return status::Found;
}

// Prints the usage alone, not the whole help, so that the problem stays in view above it.
int usageProblem(const QString& problem)
{
    writeError(QStringLiteral("orvalen: ") + problem);
    writeToStandardError(Usage.toLocal8Bit().toStdString());
    return status::Refused;
}

// Both lists must already lack the command word, so that they start at the same argument.
int runLookup(const QStringList& arguments, CommandWiring wiring,
              const QList<QByteArray>& nativeArguments)
{
    const ParsedLookupArguments parsed = parseLookupArguments(arguments, nativeArguments);
    // This test comes first because a missing request alone does not tell a call for help from a
    // mistake; the empty problem does.
    if (!parsed.request && parsed.problem.isEmpty())
        return showHelp();
    if (!parsed.request)
        return usageProblem(QStringLiteral("lookup: ") + parsed.problem);
    // Made only after the arguments have passed, and before the command starts, so that it is in
    // place for the whole run.
    InterruptWatch interrupts;
    // The command is a temporary that is destroyed at the end of this statement, before the signal
    // check below can end the process.
    const int exitStatus = LookupCommand(*parsed.request, std::move(wiring)).run();
    // Everything the command made is put away by now. A signal that came once the host had begun
    // to show the lookup let the run finish: it ends with the run's own status.
    if (exitStatus == status::Stopped && InterruptWatch::stopRequested())
        interrupts.endAsTheSignalAsks();
    return exitStatus;
}

int runCheckHost(const QStringList& arguments, CommandWiring wiring)
{
    const CheckHostCommand::Parsed parsed = CheckHostCommand::parse(arguments);
    // The same convention as for lookup, but with this command's own usage and help texts.
    if (!parsed.options && parsed.problem.isEmpty()) {
        writeToStandardOutput(
            (CheckHostCommand::Usage + QLatin1Char('\n') + CheckHostCommand::Help)
                .toLocal8Bit()
                .toStdString());
        return status::Found;
    }
    if (!parsed.options) {
        writeError(QStringLiteral("orvalen: check-host: ") + parsed.problem);
        writeToStandardError(CheckHostCommand::Usage.toLocal8Bit().toStdString());
        return status::Refused;
    }
    InterruptWatch interrupts;
    const int exitStatus = CheckHostCommand(*parsed.options, std::move(wiring)).run();
    // Both must hold: the status shows that the run gave up its work, and the watch shows that a
    // signal asked for it. A run that finished or faulted keeps its own status even if a signal
    // came late.
    if (exitStatus == status::Stopped && InterruptWatch::stopRequested())
        interrupts.endAsTheSignalAsks();
    return exitStatus;
}

} // namespace

int runCommandLine(const QStringList& arguments, CommandWiring wiring,
                   const QList<QByteArray>& nativeArguments)
{
    // An empty list gives an empty command here, not an out-of-range access; it matches no name
    // and ends as an unknown command.
    const QString command = arguments.value(0);
    try {
        // Both lists lose their first entry together, which keeps them aligned for the parser.
        if (command == QLatin1String("lookup"))
            return runLookup(arguments.mid(1), std::move(wiring), nativeArguments.mid(1));
        if (command == QLatin1String("check-host"))
            return runCheckHost(arguments.mid(1), std::move(wiring));
        if (command == QLatin1String("--help") || command == QLatin1String("-h")
            || command == QLatin1String("help"))
            return showHelp();
        // Extra arguments are refused here, before the plain case below; the help words above
        // ignore theirs.
        if (command == QLatin1String("--version") && arguments.size() > 1)
            return usageProblem(QStringLiteral("--version takes no arguments"));
        if (command == QLatin1String("--version")) {
            writeToStandardOutput(QStringLiteral("orvalen %1\n")
                                      .arg(QCoreApplication::applicationVersion())
                                      .toLocal8Bit()
                                      .toStdString());
            return status::Found;
        }
    } catch (...) {
        // Catches what the parsers and the output calls throw as well, so that no exception leaves
        // this function from the commands above.
        app::writeFaultText(app::currentFault());
        return status::Fault;
    }
    // The name is shortened before it is quoted, so that a very long argument does not flood the
    // terminal.
    return usageProblem(QStringLiteral("unknown command '%1'")
                            .arg(QString::fromStdString(host::shortened(command.toStdString()))));
}

} // namespace cli

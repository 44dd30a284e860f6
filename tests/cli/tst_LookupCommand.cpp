#include "Form1Fixture.h"
#include "LockHolderProcess.h"
#include "LookupSamples.h"
#include "MountedFolder.h"
#include "OrvalenProcess.h"
#include "StartedOrvalen.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "app/HostObjects.h"
#include "app/LookupRun.h"
#include "cli/CommandLine.h"
#include "cli/InterruptWatch.h"
#include "cli/LookupCommand.h"
#include "conditionsfile/EmptyRanges.h"
#include "conditionsfile/UnlistedItems.h"
#include "host/QuotedText.h"
#include "host/RecordingHost.h"
#include "host/cmhost/Session.h"
#include "host/cmhost/SqliteConnection.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include <poll.h>
#include <sys/stat.h>

Q_DECLARE_METATYPE(std::optional<Ids>)

using conditions::LookupMode;
using host::makeDateTime;
using namespace lookupsample;
using namespace sample;

namespace {

const QString NoRecords = QStringLiteral("No records were found that match the specified criteria.");

QString modeArgument(LookupMode mode)
{
    switch (mode) {
    case LookupMode::Add:
        return QStringLiteral("add");
    case LookupMode::Narrow:
        return QStringLiteral("narrow");
    case LookupMode::Remove:
        return QStringLiteral("remove");
    case LookupMode::Replace:
        break;
    }
    return QStringLiteral("replace");
}

Ids idsOf(const QJsonArray& array)
{
    Ids ids;
    for (const auto& value : array)
        ids.push_back(value.toString().toStdString());
    return ids;
}

Ids idsOf(const QStringList& lines)
{
    Ids ids;
    for (const auto& line : lines)
        ids.push_back(line.toStdString());
    return ids;
}

// The calls with the saved lookup's path, wherever the host is given it, written "<saved lookup>":
// the dialog and the command keep the file in different places.
host::CallLog withSavedLookupNamed(host::CallLog calls)
{
    const std::string saveCall = "Application.SaveCurrentLookup(";
    std::string path;
    for (const std::string& call : calls) {
        if (call.rfind(saveCall, 0) == 0)
            path = call.substr(saveCall.size(), call.size() - saveCall.size() - 1);
    }
    if (path.empty())
        return calls;
    for (std::string& call : calls) {
        for (auto at = call.find(path); at != std::string::npos; at = call.find(path))
            call.replace(at, path.size(), "<saved lookup>");
    }
    return calls;
}

// While it lives, this process's standard output goes to `file`.
class StandardOutputToFile {
public:
    explicit StandardOutputToFile(const QString& file) : m_saved(::dup(STDOUT_FILENO))
    {
        std::fflush(stdout);
        const int target =
            ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(target, STDOUT_FILENO);
        ::close(target);
    }
    ~StandardOutputToFile()
    {
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
    }
    StandardOutputToFile(const StandardOutputToFile&) = delete;
    StandardOutputToFile& operator=(const StandardOutputToFile&) = delete;

private:
    int m_saved;
};

// `calls` with, where the command makes them, its reads of the host's drop-down lists that name
// the items of `conditions` the host does not list: after the load, before the sales are read.
// The dialog reads them when its editor opens instead.
host::CallLog withListCheck(host::CallLog calls, const LookupConditions& conditions)
{
    if (!conditions)
        return calls;
    TestHost listHost(salesOfFiveContacts());
    host::CallLog listReads;
    {
        host::RecordingHost recording(listHost.connector());
        // Only the list table's own calls: the command reads the lists through the table that
        // its load has taken.
        auto lists = recording.createDatabase();
        lists->OpenEx("");
        auto table = lists->ListTable();
        recording.clear();
        conditionsfile::itemsNotInHostLists(*conditions, *table);
        listReads = recording.calls();
    }
    const auto sales = std::find(calls.begin(), calls.end(), "Database.sales()");
    calls.insert(sales, listReads.begin(), listReads.end());
    return calls;
}

// Each kind of condition and each mode, with the contacts that the dialog shows for it.
void addLookupRows()
{
    QTest::addColumn<LookupConditions>("conditions");
    QTest::addColumn<LookupMode>("mode");
    QTest::addColumn<Ids>("expected");
    const LookupConditions all;
    QTest::newRow("all contacts") << all << LookupMode::Replace << Ids{Q, P, R, S};
    QTest::newRow("all contacts, add") << all << LookupMode::Add << Ids{Q, P, R, S, T};
    QTest::newRow("all contacts, narrow") << all << LookupMode::Narrow << Ids{Q};
    QTest::newRow("one product") << LookupConditions(listCondition("Products", {"Widget"}))
                                 << LookupMode::Replace << Ids{Q, S};
    QTest::newRow("any of two products, one a longer name")
        << LookupConditions(listCondition("Products", {"Gadget", "Widget Pro"}))
        << LookupMode::Replace << Ids{P, R, Q};
    QTest::newRow("all of two products")
        << LookupConditions(listCondition("Products", {"Gadget", "Widget"}, false))
        << LookupMode::Replace << Ids{Q};
    QTest::newRow("an empty type") << LookupConditions(listCondition("Types", {"<<Empty>>"}))
                                   << LookupMode::Replace << Ids{R};
    QTest::newRow("a competitor") << LookupConditions(listCondition("Competitors", {"Rival Co"}))
                                  << LookupMode::Replace << Ids{P, R};
    QTest::newRow("a stage with a slash")
        << LookupConditions(listCondition("Sales Stages", {"Closed/Won"})) << LookupMode::Replace
        << Ids{P};
    QTest::newRow("close dates, the last day at 23:30")
        << LookupConditions(dateCondition(makeDateTime(2024, 2, 29), makeDateTime(2024, 3, 1)))
        << LookupMode::Replace << Ids{Q, P};
    QTest::newRow("from-date after to-date")
        << LookupConditions(dateCondition(makeDateTime(2024, 3, 1), makeDateTime(2024, 2, 29)))
        << LookupMode::Replace << Ids{};
    QTest::newRow("probabilities, both ends inclusive")
        << LookupConditions(numericCondition("Probabilities", "10", "50")) << LookupMode::Replace
        << Ids{Q, R};
    QTest::newRow("units, empty minimum")
        << LookupConditions(numericCondition("Units", "", "3")) << LookupMode::Replace
        << Ids{Q, P, R};
    QTest::newRow("amounts, no maximum")
        << LookupConditions(numericCondition("Amounts", "1000", "")) << LookupMode::Replace
        << Ids{Q, R};
    QTest::newRow("amounts, a 40-digit maximum")
        << LookupConditions(numericCondition("Amounts", "0", std::string(36, '0') + "1000"))
        << LookupMode::Replace << Ids{P, S};
    QTest::newRow("two conditions on one record")
        << LookupConditions(withSecondList(listCondition("Products", {"Widget"}), "Sales Stages",
                                           {"Prospect"}))
        << LookupMode::Replace << Ids{Q, S};
    QTest::newRow("two conditions met only by different records")
        << LookupConditions(withSecondList(listCondition("Products", {"Gadget"}), "Types",
                                           {"<<Empty>>"}))
        << LookupMode::Replace << Ids{};
    QTest::newRow("conditions, add") << LookupConditions(listCondition("Products", {"Gadget"}))
                                     << LookupMode::Add << Ids{P, Q, T};
    QTest::newRow("conditions, narrow") << LookupConditions(listCondition("Products", {"Gadget"}))
                                        << LookupMode::Narrow << Ids{Q};
    QTest::newRow("conditions, narrow to nothing")
        << LookupConditions(listCondition("Products", {"Widget Pro"})) << LookupMode::Narrow
        << Ids{};
    QTest::newRow("all contacts, remove") << all << LookupMode::Remove << Ids{T};
    QTest::newRow("conditions, remove") << LookupConditions(listCondition("Products", {"Gadget"}))
                                        << LookupMode::Remove << Ids{T};
}

// Remove over the current lookups that matter, with the contacts the host is then to show.
void addRemoveRows()
{
    QTest::addColumn<LookupConditions>("conditions");
    QTest::addColumn<std::optional<Ids>>("current"); // nothing: all contacts
    QTest::addColumn<Ids>("expected");
    const LookupConditions all;
    // Q and S have Widget records.
    const LookupConditions widget(listCondition("Products", {"Widget"}));
    QTest::newRow("an empty lookup") << widget << std::optional(Ids{}) << Ids{};
    QTest::newRow("disjoint from the contacts found")
        << widget << std::optional(Ids{T, P}) << Ids{P, T};
    QTest::newRow("a subset of the contacts found") << widget << std::optional(Ids{S}) << Ids{};
    QTest::newRow("the contacts found") << widget << std::optional(Ids{S, Q}) << Ids{};
    QTest::newRow("overlapping") << widget << std::optional(Ids{T, R, Q}) << Ids{R, T};
    QTest::newRow("every contact") << widget << std::optional<Ids>() << Ids{P, R, T};
    QTest::newRow("nothing found: the lookup again")
        << LookupConditions(withSecondList(listCondition("Products", {"Gadget"}), "Types",
                                           {"<<Empty>>"}))
        << std::optional(Ids{T, R, Q}) << Ids{Q, R, T};
    QTest::newRow("contacts with sales, from every contact")
        << all << std::optional<Ids>() << Ids{T};
    QTest::newRow("contacts with sales, from those without")
        << all << std::optional(Ids{T}) << Ids{T};
    QTest::newRow("contacts with sales, from those with")
        << all << std::optional(Ids{R, P}) << Ids{};
}

} // namespace

// `orvalen lookup` as a script runs it, against the user's host, beside the main dialog run on the
// same host content with the same conditions and mode.
class TestLookupCommand : public QObject {
    Q_OBJECT

    Form1Fixture f;
    // The host the command reaches: the user's own session, on a database of this test.
    std::optional<TestHost> m_database;
    // The command's temporary and settings folders, so a test sees what it leaves there.
    std::optional<QTemporaryDir> m_temporary;
    std::optional<QTemporaryDir> m_settings;
    std::optional<QTemporaryDir> m_files;

    // `lookup` is the host's current lookup; nothing: all contacts.
    void startTheUsersHost(const host::DatabaseContent& content, const std::optional<Ids>& lookup)
    {
        m_database.emplace(content);
        cmhost::Session session;
        session.quit(); // a host of its own: no view or command of an earlier test
        session.open(m_database->databaseFile());
        if (lookup)
            session.setLookup(*lookup);
        else
            session.setLookupAll();
    }

    static cmhost::SessionState usersHost() { return cmhost::Session().state(); }

    QProcessEnvironment commandEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", m_temporary->path());
        environment.insert("XDG_CONFIG_HOME", m_settings->path());
        return environment;
    }

    ProgramRun runCommand(const QStringList& arguments) const
    {
        return runOrvalen(arguments, commandEnvironment());
    }

    // Where the dialog saves its conditions.
    QString savedConditions() const { return m_files->filePath("conditions.json"); }

    // What the command tells before its run of the conditions the dialog saved: their ranges
    // that hold nothing, one a line.
    QString rangeWarnings(const LookupConditions& conditions) const
    {
        QString told;
        if (conditions) {
            for (const conditionsfile::EmptyRange& range : conditionsfile::emptyRanges(*conditions))
                told += savedConditions() + ": " + QString::fromStdString(describe(range)) + '\n';
        }
        return told;
    }

    // The arguments for `conditions`: --all, or the conditions file that the dialog saved for
    // them.
    QStringList lookupArguments(const LookupConditions& conditions, LookupMode mode) const
    {
        QStringList arguments{"lookup"};
        if (conditions) {
            arguments << "--conditions" << savedConditions();
        } else {
            arguments << "--all";
        }
        return arguments << "--mode" << modeArgument(mode);
    }

    // The main dialog, run to its end on its own host with the same content and lookup. The
    // conditions that its editor stores are saved with "Save Conditions As..." before OK.
    void runTheDialog(const LookupConditions& conditions, LookupMode mode,
                      const std::optional<Ids>& current = currentLookup())
    {
        f.start(salesOfFiveContacts(), current);
        if (conditions) {
            f.perform(QStringLiteral("Label1_1"));
            f.form().setConditionsEditor(
                [set = *conditions](QWidget*) { conditions::conditionSet() = set; });
            f.click(QStringLiteral("cmdConditions"));
            f.answerFileDialogs(savedConditions());
            f.control<QAction>(QStringLiteral("mnuSaveConditions"))->trigger();
        }
        f.click(QStringLiteral("Label4_%1").arg(int(mode)));
        f.click(QStringLiteral("cmdOK"));
    }

    // What the dialog had the host show: its view's contacts, or nothing after the no-records box.
    Ids dialogContacts() const
    {
        const auto state = f.hostState();
        if (state.views.empty())
            return f.boxes().size() == 1 && f.boxes()[0].text == NoRecords ? Ids{} : Ids{"?"};
        return state.views.back().contacts;
    }

    void verifyNothingLeftBehind() const
    {
        QCOMPARE(QDir(m_temporary->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
        QCOMPARE(QDir(m_settings->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
    }

    // The run as the command line runs it in this process, in the test's temporary folder, on a
    // host of its own that records the calls and lets `atCall` ("Object.Member") send `signal`
    // to the process (and do `alsoAtCall` then). An empty `atCall` sends it before the run starts.
    struct SignalledRun {
        int status = -1;
        int received = 0;
        host::CallLog calls;
    };

    SignalledRun runSignalled(TestHost& commandHost, int signal, const QString& atCall,
                              LookupMode mode, bool wholeCommandLine = false,
                              const std::function<void()>& alsoAtCall = {})
    {
        const std::string object = atCall.section('.', 0, 0).toStdString();
        const std::string member = atCall.section('.', 1).toStdString();
        const auto recording = std::make_shared<host::RecordingHost>(
            commandHost.connector(), std::make_shared<host::CallLog>(),
            [object, member, signal, alsoAtCall](const std::string& calledObject,
                                                 const std::string& calledMember) {
                if (calledObject != object || calledMember != member)
                    return;
                std::raise(signal);
                if (alsoAtCall)
                    alsoAtCall();
            });
        app::setHostConnector(recording);
        const QByteArray temporaryBefore = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_temporary->path()));
        cli::LookupRequest request;
        request.allContacts = true;
        request.mode = mode;
        SignalledRun run;
        if (wholeCommandLine) {
            // The command line's own end, which a signal that stopped the run would make the
            // end of this process; its output goes to a file of the test's.
            const StandardOutputToFile output(m_files->filePath("out"));
            run.status = cli::runCommandLine({"lookup", "--all", "--mode", modeArgument(mode)},
                                             {[] {}, [] { return true; }});
            run.received = cli::InterruptWatch::received();
        } else {
            cli::InterruptWatch interrupts;
            if (atCall.isEmpty())
                std::raise(signal);
            run.status = cli::LookupCommand(request, {[] {}, [] { return true; }}).run();
            run.received = cli::InterruptWatch::received();
        }
        qputenv("TMPDIR", temporaryBefore);
        run.calls = recording->calls();
        return run;
    }

private slots:
    void init()
    {
        f.init();
        m_temporary.emplace();
        m_settings.emplace();
        m_files.emplace();
    }

    void cleanup()
    {
        f.cleanup();
        m_database.reset();
        m_temporary.reset();
        m_settings.reset();
        m_files.reset();
    }

    void dryRunFindsWhatTheDialogShows_data() { addLookupRows(); }

    // The contacts the dialog would show, in its order, from the conditions it saved, and the host
    // left as it was.
    void dryRunFindsWhatTheDialogShows()
    {
        QFETCH(LookupConditions, conditions);
        QFETCH(LookupMode, mode);
        QFETCH(Ids, expected);
        runTheDialog(conditions, mode);
        QCOMPARE(dialogContacts(), expected);
        startTheUsersHost(salesOfFiveContacts(), currentLookup());
        const cmhost::SessionState before = usersHost();

        const ProgramRun run =
            runCommand(lookupArguments(conditions, mode) << "--dry-run" << "--json");

        QCOMPARE(run.exitCode, expected.empty() ? 3 : 0);
        QCOMPARE(run.err,
                 rangeWarnings(conditions) + (expected.empty() ? NoRecords + '\n' : QString()));
        QCOMPARE(run.outLines().size(), 1);
        const QJsonObject result = QJsonDocument::fromJson(run.out.toUtf8()).object();
        // A run with conditions also tells the days of its date conditions (none here).
        const QStringList keys =
            conditions ? QStringList{"contacts", "count", "dates", "mode", "shown"}
                       : QStringList{"contacts", "count", "mode", "shown"};
        QCOMPARE(result.keys(), keys);
        QCOMPARE(idsOf(result["contacts"].toArray()), expected);
        QCOMPARE(result["count"].toInt(-1), int(expected.size()));
        QCOMPARE(result["mode"].toString(), modeArgument(mode));
        QCOMPARE(result["shown"], QJsonValue(false));
        const cmhost::SessionState after = usersHost();
        QVERIFY(after.views.empty());
        QVERIFY(after.commands.empty());
        QCOMPARE(after.currentLookup, before.currentLookup);
        verifyNothingLeftBehind();
    }

    void theHostShowsWhatTheDialogShows_data() { addLookupRows(); }

    // Without --dry-run the user's host ends as the dialog leaves its own: the same view on its
    // tab, the same command, the same current lookup. The contacts come one a line.
    void theHostShowsWhatTheDialogShows()
    {
        QFETCH(LookupConditions, conditions);
        QFETCH(LookupMode, mode);
        QFETCH(Ids, expected);
        runTheDialog(conditions, mode);
        const cmhost::SessionState dialog = f.hostState();
        startTheUsersHost(salesOfFiveContacts(), currentLookup());

        const ProgramRun run = runCommand(lookupArguments(conditions, mode));

        QCOMPARE(run.exitCode, expected.empty() ? 3 : 0);
        QCOMPARE(run.err,
                 rangeWarnings(conditions) + (expected.empty() ? NoRecords + '\n' : QString()));
        QCOMPARE(idsOf(run.outLines()), expected);
        const cmhost::SessionState command = usersHost();
        QCOMPARE(command.views.size(), dialog.views.size());
        for (std::size_t i = 0; i < dialog.views.size(); ++i) {
            QCOMPARE(command.views[i].type, dialog.views[i].type);
            QCOMPARE(command.views[i].activeTab, dialog.views[i].activeTab);
            QCOMPARE(command.views[i].contacts, dialog.views[i].contacts);
        }
        QCOMPARE(command.commands, dialog.commands);
        QCOMPARE(command.currentLookup, dialog.currentLookup);
        verifyNothingLeftBehind();
    }

    void removeTakesTheFoundContactsOut_data() { addRemoveRows(); }

    // The dialog and the command alike show the current lookup's contacts that were not found,
    // in the host's order, and report an empty result as the other modes do.
    void removeTakesTheFoundContactsOut()
    {
        QFETCH(LookupConditions, conditions);
        QFETCH(std::optional<Ids>, current);
        QFETCH(Ids, expected);
        runTheDialog(conditions, LookupMode::Remove, current);
        QCOMPARE(dialogContacts(), expected);
        startTheUsersHost(salesOfFiveContacts(), current);
        const cmhost::SessionState before = usersHost();

        const ProgramRun run =
            runCommand(lookupArguments(conditions, LookupMode::Remove) << "--json");

        QCOMPARE(run.exitCode, expected.empty() ? 3 : 0);
        QCOMPARE(run.err, expected.empty() ? NoRecords + '\n' : QString());
        const QJsonObject result = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(result["mode"].toString(), QStringLiteral("remove"));
        QCOMPARE(idsOf(result["contacts"].toArray()), expected);
        QCOMPARE(result["count"].toInt(-1), int(expected.size()));
        QCOMPARE(result["shown"], QJsonValue(!expected.empty()));
        const cmhost::SessionState after = usersHost();
        if (expected.empty()) {
            QVERIFY(after.views.empty());
            QCOMPARE(after.currentLookup, before.currentLookup);
        } else {
            QCOMPARE(after.views.size(), std::size_t(1));
            QCOMPARE(after.views[0].contacts, expected);
            QCOMPARE(after.currentLookup, expected);
        }
        verifyNothingLeftBehind();
    }

    void theHostHearsTheDialogsCalls_data()
    {
        QTest::addColumn<LookupConditions>("conditions");
        QTest::addColumn<LookupMode>("mode");
        QTest::addColumn<bool>("dryRun");
        const LookupConditions all;
        const LookupConditions twoConditions(
            withSecondList(listCondition("Products", {"Widget"}), "Sales Stages", {"Prospect"}));
        QTest::newRow("all contacts") << all << LookupMode::Replace << false;
        QTest::newRow("two conditions, add") << twoConditions << LookupMode::Add << false;
        QTest::newRow("all items, narrow")
            << LookupConditions(listCondition("Products", {"Gadget", "Widget"}, false))
            << LookupMode::Narrow << false;
        QTest::newRow("nothing found")
            << LookupConditions(listCondition("Types", {"Other"})) << LookupMode::Replace << false;
        QTest::newRow("dry run, add") << twoConditions << LookupMode::Add << true;
        QTest::newRow("two conditions, remove") << twoConditions << LookupMode::Remove << false;
    }

    // The command makes the start's calls and then the dialog's, in their order. Replace needs no
    // saved lookup, and a dry run makes no view.
    void theHostHearsTheDialogsCalls()
    {
        QFETCH(LookupConditions, conditions);
        QFETCH(LookupMode, mode);
        QFETCH(bool, dryRun);
        runTheDialog(conditions, mode);
        host::CallLog expected{"HostConnector.createApplication()", "Application.OpenFile(\"\")",
                               "Application.Views()", "Application.IsDBOpen()"};
        // The show begins with its look at whether the database is still open, after the sales
        // table's reading, and ends with the view's calls.
        bool salesFetched = false;
        for (const std::string& call : withSavedLookupNamed(f.calls())) {
            salesFetched = salesFetched || call == "Database.sales()";
            const bool saves = call.rfind("Application.SaveCurrentLookup(", 0) == 0;
            const bool shows = (salesFetched && call == "Application.IsDBOpen()")
                               || call.rfind("Application.Command(", 0) == 0
                               || call.rfind("ViewCollection.Create(", 0) == 0
                               || call.rfind("ContactView.", 0) == 0;
            if ((saves && mode == LookupMode::Replace) || (shows && dryRun))
                continue;
            expected.push_back(call);
        }

        TestHost commandHost(salesOfFiveContacts());
        commandHost.setLookup(currentLookup());
        const auto recording = std::make_shared<host::RecordingHost>(commandHost.connector());
        app::setHostConnector(recording);
        cli::LookupRequest request;
        request.allContacts = !conditions;
        request.mode = mode;
        request.dryRun = dryRun;
        if (conditions) {
            request.conditionsFile = m_files->filePath("conditions.json");
            writeFile(request.conditionsFile.toStdString(),
                      conditionsFileFor(*conditions).toStdString());
        }
        cli::LookupCommand command(request, {[] {}, [] { return true; }});
        command.run();

        QCOMPARE(withSavedLookupNamed(recording->calls()), withListCheck(expected, conditions));
    }

    void bothFrontEndsTakeTheRun_data()
    {
        QTest::addColumn<LookupMode>("mode");
        QTest::newRow("replace") << LookupMode::Replace;
        QTest::newRow("add") << LookupMode::Add;
        QTest::newRow("narrow") << LookupMode::Narrow;
        QTest::newRow("remove") << LookupMode::Remove;
    }

    // The lookup run on its own, from attach to release, makes the calls that the dialogs make
    // from the load on, and those that the command makes, which saves no lookup for Replace.
    void bothFrontEndsTakeTheRun()
    {
        QFETCH(LookupMode, mode);
        host::CallLog run;
        {
            TestHost runHost(salesOfFiveContacts());
            runHost.setLookup(currentLookup());
            const auto recording = std::make_shared<host::RecordingHost>(runHost.connector());
            app::setHostConnector(recording);
            app::LookupRun lookupRun;
            QVERIFY(lookupRun.attach());
            const std::string savedLookup = app::hostPath(m_files->filePath("~currentLU.lku"));
            lookupRun.load([&savedLookup] { return savedLookup; });
            QCOMPARE(lookupRun.show(
                         lookupRun.collectAllContacts(mode, conditions::unmonitored()).contactIds),
                     app::LookupRun::ShowResult::Shown);
            lookupRun.release();
            run = withSavedLookupNamed(recording->calls());
        }
        const std::size_t attachCalls = 4;
        QCOMPARE(run.at(attachCalls - 1), std::string("Application.IsDBOpen()"));

        runTheDialog({}, mode);
        QCOMPARE(withSavedLookupNamed(f.calls()),
                 host::CallLog(run.begin() + attachCalls, run.end()));

        TestHost commandHost(salesOfFiveContacts());
        commandHost.setLookup(currentLookup());
        const auto recording = std::make_shared<host::RecordingHost>(commandHost.connector());
        app::setHostConnector(recording);
        cli::LookupRequest request;
        request.allContacts = true;
        request.mode = mode;
        cli::LookupCommand command(request, {[] {}, [] { return true; }});
        QCOMPARE(command.run(), 0);
        host::CallLog expected = run;
        if (mode == LookupMode::Replace)
            std::erase(expected, "Application.SaveCurrentLookup(<saved lookup>)");
        QCOMPARE(withSavedLookupNamed(recording->calls()), expected);
    }

    void unlistedItemsAreNamed_data()
    {
        QTest::addColumn<QByteArray>("conditions");
        QTest::addColumn<bool>("strict");
        QTest::addColumn<bool>("fromStandardInput");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<Ids>("contacts");
        QTest::addColumn<QStringList>("warnings");
        const QByteArray misspelt = R"({"version": 1, "conditions": [
            {"field": "Products", "items": ["Widgit", "Widget"]},
            {"field": "Types", "items": ["New", "<<Empty>>", "Old"]}]})";
        const QByteArray listed = R"({"version": 1, "conditions": [
            {"field": "Products", "items": ["Widget"]},
            {"field": "Sales Stages", "items": ["Negotiation", "Prospect"]}]})";
        const QStringList told{
            R"(condition 1: "Widgit" is not in the host's Products list)",
            R"(condition 2: "Old" is not in the host's Types list)"};
        QTest::newRow("a warning, and the run goes on")
            << misspelt << false << false << 0 << Ids{Q} << told;
        QTest::newRow("--strict: a problem, and the host is not touched")
            << misspelt << true << false << 2 << Ids{} << told;
        QTest::newRow("--strict with every item listed; stages are not checked")
            << listed << true << false << 0 << Ids{Q, S} << QStringList{};
        QTest::newRow("from standard input") << misspelt << true << true << 2 << Ids{} << told;
    }

    // An item that the host's list does not hold is named on standard error before the run,
    // which goes on; with --strict it stops the run before the host shows anything.
    void unlistedItemsAreNamed()
    {
        QFETCH(QByteArray, conditions);
        QFETCH(bool, strict);
        QFETCH(bool, fromStandardInput);
        QFETCH(int, exitCode);
        QFETCH(Ids, contacts);
        QFETCH(QStringList, warnings);
        startTheUsersHost(salesOfFiveContacts(), currentLookup());
        const cmhost::SessionState before = usersHost();
        const QString file = m_files->filePath("widget-deals.json");
        writeFile(file.toStdString(), conditions.toStdString());
        QStringList arguments{"lookup", "--conditions", fromStandardInput ? "-" : file};
        if (strict)
            arguments << "--strict";

        const ProgramRun run =
            runOrvalen(arguments, commandEnvironment(),
                       fromStandardInput ? std::optional(conditions) : std::nullopt);

        const QString name = fromStandardInput ? QStringLiteral("standard input") : file;
        QStringList expectedErr;
        for (const QString& warning : warnings)
            expectedErr << name + ": " + warning;
        QCOMPARE(run.errLines(), expectedErr);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(idsOf(run.outLines()), contacts);
        const cmhost::SessionState after = usersHost();
        if (exitCode == 0) {
            QCOMPARE(after.views.size(), std::size_t(1));
            QCOMPARE(after.views[0].contacts, contacts);
        } else {
            QVERIFY(after.views.empty());
            QVERIFY(after.commands.empty());
            QCOMPARE(after.currentLookup, before.currentLookup);
        }
        verifyNothingLeftBehind();
    }

    void conditionsFromStandardInput_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<Ids>("contacts");
        QTest::addColumn<QString>("err");
        const QByteArray conditions =
            R"({"version": 1, "conditions": [{"field": "Products", "items": ["Widget"]}]})";
        const qsizetype limit = 1 << 20;
        QTest::newRow("conditions") << conditions << 0 << Ids{Q, S} << QString();
        QTest::newRow("exactly 1 MiB")
            << QByteArray(limit - conditions.size(), ' ') + conditions << 0 << Ids{Q, S}
            << QString();
        QTest::newRow("one byte more than 1 MiB")
            << QByteArray(limit + 1 - conditions.size(), ' ') + conditions << 2 << Ids{}
            << "standard input: too large: more than 1048576 bytes\n";
        QTest::newRow("far more, as from an endless source")
            << QByteArray(8 * limit, ' ') << 2 << Ids{}
            << "standard input: too large: more than 1048576 bytes\n";
        QTest::newRow("a problem, with its place")
            << QByteArray(R"({"version": 1})") << 2 << Ids{}
            << "standard input: conditions: missing\n";
        QTest::newRow("nothing") << QByteArray() << 2 << Ids{}
                                 << "standard input: line 1, column 1: ";
    }

    // "--conditions -" reads the conditions from standard input, as from a file and within the
    // same limit: more is refused without being read to its end.
    void conditionsFromStandardInput()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(Ids, contacts);
        QFETCH(QString, err);
        startTheUsersHost(salesOfFiveContacts(), currentLookup());

        const ProgramRun run = runOrvalen({"lookup", "--conditions", "-", "--dry-run"},
                                          commandEnvironment(), input);

        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(idsOf(run.outLines()), contacts);
        QVERIFY2(run.err.startsWith(err), qPrintable(run.err));
        if (!err.endsWith(": "))
            QCOMPARE(run.err, err);
    }

    void jsonTellsTheResolvedDays_data()
    {
        QTest::addColumn<QByteArray>("conditions");
        QTest::addColumn<QJsonArray>("days");
        const QDate today = QDate::currentDate();
        const auto day = [](QDate date) { return date.toString(Qt::ISODate); };
        const auto resolved = [&](int condition, QDate from, QDate to) {
            return QJsonObject{{"condition", condition}, {"from", day(from)}, {"to", day(to)}};
        };
        QTest::newRow("fixed days, in the second condition")
            << QByteArray(R"({"version": 1, "conditions": [
                   {"field": "Products", "items": ["Widget"]},
                   {"field": "Forecasted Close Dates", "from": "2024-02-29", "to": "2024-03-01"}]})")
            << QJsonArray{resolved(2, QDate(2024, 2, 29), QDate(2024, 3, 1))};
        QTest::newRow("days counted from today, in both conditions")
            << QByteArray(R"({"version": 2, "conditions": [
                   {"field": "Forecasted Close Dates", "from": "today-36500", "to": "today+7"},
                   {"field": "Forecasted Close Dates", "period": "this year"}]})")
            << QJsonArray{resolved(1, today.addDays(-36500), today.addDays(7)),
                          resolved(2, QDate(today.year(), 1, 1), QDate(today.year(), 12, 31))};
        QTest::newRow("no date condition")
            << QByteArray(R"({"version": 1, "conditions": [{"field": "Amounts", "min": "1"}]})")
            << QJsonArray{};
    }

    // With --json a run with conditions also tells the days that each date condition was
    // resolved to when it started, so that a scheduled run can log them.
    void jsonTellsTheResolvedDays()
    {
        QFETCH(QByteArray, conditions);
        QFETCH(QJsonArray, days);
        startTheUsersHost(salesOfFiveContacts(), currentLookup());
        const QString file = m_files->filePath("conditions.json");
        writeFile(file.toStdString(), conditions.toStdString());

        const ProgramRun run = runCommand({"lookup", "--conditions", file, "--dry-run", "--json"});

        QVERIFY2(run.exitCode == 0 || run.exitCode == 3, qPrintable(run.err));
        const QJsonObject result = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(result["dates"].toArray(), days);
    }

    // Ctrl+C, a termination, the terminal closing or Ctrl+\ before the host is to show anything:
    // the run stops at once or at its next record, shows nothing, releases the host's objects and
    // removes its copy of the current lookup.
    void aSignalStopsTheRun_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("atCall");
        QTest::addColumn<LookupMode>("mode");
        QTest::newRow("before the host is reached") << SIGQUIT << QString() << LookupMode::Add;
        QTest::newRow("while the current lookup is saved")
            << SIGTERM << "Application.SaveCurrentLookup" << LookupMode::Add;
        QTest::newRow("while the sales are read")
            << SIGINT << "Table.MoveFirst" << LookupMode::Add;
        QTest::newRow("while the current lookup is read")
            << SIGHUP << "ContactTable.MoveNext" << LookupMode::Add;
    }

    void aSignalStopsTheRun()
    {
        QFETCH(int, signal);
        QFETCH(QString, atCall);
        QFETCH(LookupMode, mode);
        TestHost commandHost(salesOfFiveContacts());
        commandHost.setLookup(currentLookup());

        const SignalledRun run = runSignalled(commandHost, signal, atCall, mode);

        QCOMPARE(run.status, 130);
        QCOMPARE(run.received, signal);
        if (atCall.isEmpty())
            QCOMPARE(run.calls, host::CallLog());
        else
            QVERIFY(std::find(run.calls.begin(), run.calls.end(), "Database.Close()")
                    != run.calls.end());
        QVERIFY(commandHost.state().views.empty());
        QVERIFY(commandHost.state().commands.empty());
        QCOMPARE(commandHost.state().currentLookup, currentLookup());
        verifyNothingLeftBehind();
    }

    // A signal that comes once the host has begun to show the lookup lets the run finish: the
    // host shows the whole view, and the run says so.
    void aLateSignalLetsTheRunFinish_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("atCall");
        QTest::addColumn<bool>("sessionBusy");
        QTest::newRow("as the host makes ready") << SIGTERM << "Application.Command" << false;
        QTest::newRow("as the view gets its tab") << SIGINT << "ContactView.SetActiveTab" << false;
        // The host's session held by another program for a moment: the run waits it out.
        QTest::newRow("as the host makes ready, its session busy")
            << SIGHUP << "Application.Command" << true;
    }

    void aLateSignalLetsTheRunFinish()
    {
        QFETCH(int, signal);
        QFETCH(QString, atCall);
        QFETCH(bool, sessionBusy);
        TestHost commandHost(salesOfFiveContacts());
        commandHost.setLookup(currentLookup());
        // Waits for a busy host asked as the program asks them.
        cmhost::SqliteConnection::setWaitCheck(&cli::InterruptWatch::waitGoesOn);
        const auto noWaitCheck =
            qScopeGuard([] { cmhost::SqliteConnection::setWaitCheck(nullptr); });
        std::optional<cmhost::SqliteConnection> otherProgram;
        std::thread letGo;
        const auto holdTheSession = [&] {
            otherProgram.emplace(commandHost.sessionFolder() / "session.sqlite",
                                 cmhost::SqliteConnection::Mode::ReadWrite);
            otherProgram->exec("BEGIN IMMEDIATE");
            letGo = std::thread([&otherProgram] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                otherProgram->exec("ROLLBACK");
            });
        };

        const SignalledRun run =
            runSignalled(commandHost, signal, atCall, LookupMode::Add, true,
                         sessionBusy ? holdTheSession : std::function<void()>());
        if (letGo.joinable())
            letGo.join();

        QCOMPARE(run.status, 0);
        QCOMPARE(run.received, signal);
        QCOMPARE(commandHost.state().views.size(), std::size_t(1));
        QCOMPARE(commandHost.state().views[0].contacts, (Ids{Q, P, R, S, T}));
        QCOMPARE(commandHost.state().views[0].activeTab,
                 std::optional<std::string>("Sales/Opportunities"));
        QCOMPARE(readFile(m_files->filePath("out").toStdString()),
                 std::string(Q) + "\n" + P + "\n" + R + "\n" + S + "\n" + T + "\n");
        verifyNothingLeftBehind();
    }

    void aSignalStopsTheWaitForABusyDatabase_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("status");
        QTest::newRow("Ctrl+C") << SIGINT << 130;
        QTest::newRow("a termination") << SIGTERM << 128 + SIGTERM;
        QTest::newRow("the terminal closing") << SIGHUP << 128 + SIGHUP;
        QTest::newRow("Ctrl+\\") << SIGQUIT << 128 + SIGQUIT;
    }

    // Another program holds the database for longer than the command waits: a signal ends the
    // wait at once, the command removes its copy of the current lookup, and the process ends as
    // the signal asks (without a core dump for Ctrl+\). The database is held until the command
    // has ended, so a command that waited on would end with the busy fault instead.
    void aSignalStopsTheWaitForABusyDatabase()
    {
        QFETCH(int, signal);
        QFETCH(int, status);
        startTheUsersHost(salesOfFiveContacts(), currentLookup());
        const cmhost::SessionState before = usersHost();
        cmhost::SqliteConnection writer(m_database->databaseFile(),
                                        cmhost::SqliteConnection::Mode::ReadWrite);
        writer.exec("BEGIN EXCLUSIVE");
        QFile output("/dev/null");
        QVERIFY(output.open(QIODevice::WriteOnly));
        StartedOrvalen command({"lookup", "--all", "--mode", "add"}, commandEnvironment(),
                               output.handle(), m_files->filePath("err"));
        QVERIFY(command.started());
        // Its copy of the current lookup is made before it reaches the database.
        QVERIFY(QTest::qWaitFor([this] { return !QDir(m_temporary->path()).isEmpty(); }, 9000));

        command.signal(signal);
        const int ended = command.finish();
        writer.exec("ROLLBACK");

        QCOMPARE(command.err(), QString("Stopped: the host is left as it was.\n"));
        QCOMPARE(ended, status);
        QVERIFY(usersHost().views.empty());
        QVERIFY(usersHost().commands.empty());
        QCOMPARE(usersHost().currentLookup, before.currentLookup);
        verifyNothingLeftBehind();
    }

    void aSignalStopsTheWaitForStandardInput_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QByteArray>("written");
        const QByteArray partial = "{\"version\": 1, \"conditions\": [{\"field\": \"Prod";
        QTest::newRow("Ctrl+C, the input idle") << SIGINT << QByteArray();
        QTest::newRow("a termination, part of a text written") << SIGTERM << partial;
        QTest::newRow("the terminal closing, the input idle") << SIGHUP << QByteArray();
        QTest::newRow("Ctrl+\\, part of a text written") << SIGQUIT << partial;
    }

    // The writer of standard input keeps it open and says no more: a signal ends the wait for
    // the rest at once, and the command ends as the signal asks, what it read left unjudged.
    void aSignalStopsTheWaitForStandardInput()
    {
        QFETCH(int, signal);
        QFETCH(QByteArray, written);
        startTheUsersHost(salesOfFiveContacts(), currentLookup());
        int input[2];
        QVERIFY(::pipe(input) == 0);
        const auto closeInput = qScopeGuard([&input] {
            ::close(input[0]);
            ::close(input[1]);
        });
        ::fcntl(input[1], F_SETFD, FD_CLOEXEC);
        QCOMPARE(::write(input[1], written.constData(), std::size_t(written.size())),
                 ssize_t(written.size()));
        QFile output("/dev/null");
        QVERIFY(output.open(QIODevice::WriteOnly));
        StartedOrvalen command({"lookup", "--conditions", "-", "--dry-run"}, commandEnvironment(),
                               output.handle(), m_files->filePath("err"), input[0]);
        QVERIFY(command.started());
        // Its handlers are in place before it reads: from then on the signal is its to answer,
        // whether it is waiting already or about to.
        QVERIFY(QTest::qWaitFor([&command, signal] { return command.catches(signal); }, 20000));

        command.signal(signal);
        const std::optional<int> ended = command.finishWithin(20000);

        QVERIFY2(ended, "the command still waits for its input");
        QCOMPARE(*ended, 128 + signal);
        QCOMPARE(command.err(), QString("Stopped: the host is left as it was.\n"));
        QVERIFY(usersHost().views.empty());
    }

    void outsideTextIsEscapedAndCutShort_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("told");
        const QStringList fromInput{"lookup", "--conditions", "-", "--dry-run"};
        const QByteArray products = "{\"version\": 1, \"conditions\": [{\"field\": \"Products\", ";
        QTest::newRow("a key: ESC and BEL, setting the title and clearing the screen")
            << fromInput
            << products + "\"items\": [\"Widget\"], \"\\u001b]0;X\\u0007\\u001b[2J\": 1}]}"
            << "standard input: conditions[0].\\x1B]0;X\\x07\\x1B[2J: unknown field";
        QTest::newRow("a value: U+009B")
            << fromInput
            << QByteArray("{\"version\": 1, \"conditions\": [{\"field\": \"Units\\u009b[2J\"}]}")
            << "standard input: conditions[0].field: no field is named \"Units\\u009B[2J\";";
        QTest::newRow("a syntax error's excerpt: DEL")
            << fromInput << QByteArray("{\"version\": 1, \"conditions\": [\x7f]}")
            << "last read: '\"conditions\": [\\x7F'";
        QTest::newRow("a key of a megabyte")
            << fromInput
            << products + "\"items\": [\"Widget\"], \"" + QByteArray(1000000, 'k') + "\": 1}]}"
            << "standard input: conditions[0]." + QString(80, 'k')
                   + "... (1000000 characters): unknown field";
        QTest::newRow("an option: ESC") << QStringList{"lookup", "--all", "--\x1b[2J"}
                                        << QByteArray() << "unknown option '--\\x1B[2J'";
        QTest::newRow("an argument of 100,000 characters, U+009B first")
            << QStringList{"lookup", "--all", QChar(0x9B) + QString(99999, 'a')} << QByteArray()
            << "unexpected argument '\\u009B" + QString(79, 'a') + "... (100000 characters)'";
        QTest::newRow("a command: BEL")
            << QStringList{"look\aup"} << QByteArray() << "unknown command 'look\\x07up'";
    }

    // What the messages quote from outside (the file's keys, values and text, the arguments)
    // reaches the terminal with its control characters escaped, and a long quote cut short: a
    // message is a line of its own that commands nothing.
    void outsideTextIsEscapedAndCutShort()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(QString, told);
        startTheUsersHost(salesOfFiveContacts(), currentLookup());

        const ProgramRun run = runOrvalen(arguments, commandEnvironment(), input);

        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(told), qPrintable(run.err));
        for (const QString& line : run.err.split('\n')) {
            QVERIFY2(line.size() < 400, qPrintable(line.left(400)));
            for (const QChar c : line)
                QVERIFY2(c >= ' ' && c != QChar(0x7F) && (c < QChar(0x80) || c > QChar(0x9F)),
                         qPrintable(line));
        }
    }

    void anUnusableTemporaryFolderIsAFault_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing, its name an escape sequence")
            << "missing" << "No such file or directory";
        QTest::newRow("a file") << "file" << "Not a directory";
        QTest::newRow("a name too long") << "too long" << "File name too long";
        QTest::newRow("read-only") << "read-only" << "Read-only file system";
    }

    // Add and Narrow keep the current lookup in the temporary folder: when that cannot be used,
    // the fault names it, and nothing is made or swept anywhere else (the current folder holds
    // a folder named as a gone run's).
    void anUnusableTemporaryFolderIsAFault()
    {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        QString temporary = m_files->filePath("tmp");
        std::optional<UnwritableFolder> readOnly;
        if (how == "missing") {
            temporary = m_files->filePath("gone\x1b[2J");
        } else if (how == "file") {
            writeFile(temporary.toStdString(), "a file");
        } else if (how == "too long") {
            temporary = m_files->filePath(QString(5000, 'd'));
        } else {
            QVERIFY(QDir().mkpath(temporary));
            readOnly.emplace(temporary, "read-only");
            if (!readOnly->problem().isEmpty())
                QSKIP(qPrintable(readOnly->problem()));
            readOnly->makeUnwritable();
            if (!readOnly->problem().isEmpty())
                QSKIP(qPrintable(readOnly->problem()));
        }
        const QString current = m_files->filePath("current");
        const QString goneRun = current + "/orvalen-99999999-AbC123";
        QVERIFY(QDir().mkpath(goneRun));
        startTheUsersHost(salesOfFiveContacts(), currentLookup());
        const cmhost::SessionState before = usersHost();
        QProcessEnvironment environment = commandEnvironment();
        environment.insert("TMPDIR", temporary);

        const ProgramRun run = runProgram(ORVALEN_PROGRAM, {"lookup", "--all", "--mode", "narrow"},
                                          environment, {}, current);

        QCOMPARE(run.exitCode, 1);
        // The name quoted as every outside text is: escaped, and cut short.
        const QString shown = QString::fromStdString(host::quoted(temporary.toStdString()));
        QVERIFY(!shown.contains(QChar(0x1B)));
        QCOMPARE(run.err, "Run-time error '75':\n\nPath/File access error: the temporary folder "
                              + shown + " (TMPDIR) cannot be used: " + reason + "\n");
        QCOMPARE(run.out, QString());
        QCOMPARE(usersHost().views.size(), before.views.size());
        QCOMPARE(usersHost().currentLookup, before.currentLookup);
        QCOMPARE(QDir(current).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{"orvalen-99999999-AbC123"});
        QVERIFY(QFileInfo(goneRun).isDir());
    }

    void aRangeThatHoldsNothingIsNamed_data()
    {
        QTest::addColumn<QByteArray>("conditions");
        QTest::addColumn<bool>("strict");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        const QString none = NoRecords + "\n";
        QTest::newRow("fixed days")
            << QByteArray("{\"version\": 1, \"conditions\": [{\"field\": \"Forecasted Close Dates\",\n"
"                   \"from\": \"2024-03-31\", \"to\": \"2024-01-01\"}]}")
            << false << 3
            << "standard input: condition 1: the range from 2024-03-31 to 2024-01-01 holds no "
               "day; nothing can match\n" + none;
        QTest::newRow("days from today")
            << QByteArray("{\"version\": 2, \"conditions\": [{\"field\": \"Forecasted Close Dates\",\n"
"                   \"from\": \"today+30\", \"to\": \"today\"}]}")
            << false << 3 << "standard input: condition 1: the range from %1 to %2 holds no "
                             "day; nothing can match\n" + none;
        QTest::newRow("numbers, the second condition")
            << QByteArray("{\"version\": 1, \"conditions\": [{\"field\": \"Products\", \"items\":\n"
"                   [\"Widget\"]}, {\"field\": \"Units\", \"min\": \"0500\", \"max\": \"100\"}]}")
            << false << 3
            << "standard input: condition 2: the range from 0500 to 100 holds no value; "
               "nothing can match\n" + none;
        QTest::newRow("one number, leading zeros: no warning")
            << QByteArray("{\"version\": 1, \"conditions\": [{\"field\": \"Units\", \"min\": \"003\",\n"
"                   \"max\": \"3\"}]}")
            << false << 0 << QString();
        QTest::newRow("with --strict, a problem")
            << QByteArray("{\"version\": 1, \"conditions\": [{\"field\": \"Amounts\", \"min\": \"2\",\n"
"                   \"max\": \"1\"}]}")
            << true << 2
            << "standard input: condition 1: the range from 2 to 1 holds no value; nothing can "
               "match\n";
    }

    // A date or numeric range whose start lies after its end finds nothing: that is said before
    // the run, which goes on; with --strict it stops there, the host left as it was.
    void aRangeThatHoldsNothingIsNamed()
    {
        QFETCH(QByteArray, conditions);
        QFETCH(bool, strict);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        startTheUsersHost(salesOfFiveContacts(), currentLookup());
        const cmhost::SessionState before = usersHost();
        QStringList arguments{"lookup", "--conditions", "-"};
        if (strict)
            arguments << "--strict";
        const QDate today = QDate::currentDate();

        const ProgramRun run = runOrvalen(arguments, commandEnvironment(), conditions);

        if (err.contains("%1"))
            err = err.arg(today.addDays(30).toString(Qt::ISODate), today.toString(Qt::ISODate));
        QCOMPARE(run.err, err);
        QCOMPARE(run.exitCode, exitCode);
        if (exitCode != 0)
            QCOMPARE(usersHost().views.size(), before.views.size());
    }

    void aFailedOutputIsAFault_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("dryRun");
        QTest::addColumn<QString>("description");
        const QString shown = "; the host shows the new view all the same\n";
        QTest::newRow("a reader that went away")
            << "closed pipe" << false << "cannot write the output: Broken pipe" + shown;
        QTest::newRow("a full disk")
            << "/dev/full" << false << "cannot write the output: No space left on device" + shown;
        QTest::newRow("a full disk, dry run")
            << "/dev/full" << true << "cannot write the output: No space left on device\n";
    }

    // An output that cannot be written is fault 75, after everything the command made is put
    // away; a broken pipe does not end the command before. Once the host shows the view the
    // report says so, lest a script take the host for one left as it was.
    void aFailedOutputIsAFault()
    {
        QFETCH(QString, output);
        QFETCH(bool, dryRun);
        QFETCH(QString, description);
        startTheUsersHost(salesOfFiveContacts(), currentLookup());
        int ends[2] = {-1, -1};
        QFile device(output);
        if (output == "closed pipe") {
            QVERIFY(::pipe(ends) == 0);
            ::close(ends[0]);
        } else {
            QVERIFY(device.open(QIODevice::WriteOnly));
            ends[1] = device.handle();
        }
        QStringList arguments{"lookup", "--all", "--mode", "add"};
        if (dryRun)
            arguments << "--dry-run";

        StartedOrvalen command(arguments, commandEnvironment(), ends[1], m_files->filePath("err"));
        QVERIFY(command.started());
        const int status = command.finish();
        if (output == "closed pipe")
            ::close(ends[1]);

        QCOMPARE(status, 1);
        QCOMPARE(command.err(), "Run-time error '75':\n\nPath/File access error: " + description);
        QCOMPARE(usersHost().views.size(), std::size_t(dryRun ? 0 : 1));
        verifyNothingLeftBehind();
    }

    // The copy of the current lookup is put away before the first byte of the output: a reader
    // that is slow, or never reads to the end, finds nothing of it left in the temporary folder.
    void theCopyOfTheLookupIsGoneBeforeTheOutput()
    {
        // More output than a pipe holds, so that the command's write waits for the reader.
        Ids contacts;
        for (int i = 0; i < 8000; ++i)
            contacts.push_back(QString("C%1").arg(i, 11, 10, QChar('0')).toStdString());
        startTheUsersHost(contentWith(contacts, contacts), Ids{contacts.front()});
        int ends[2] = {-1, -1};
        QVERIFY(::pipe(ends) == 0);
        StartedOrvalen command({"lookup", "--all", "--mode", "add"}, commandEnvironment(), ends[1],
                               m_files->filePath("err"));
        ::close(ends[1]);
        QVERIFY(command.started());

        pollfd output{ends[0], POLLIN, 0};
        QCOMPARE(::poll(&output, 1, 60000), 1);
        const QStringList leftWhileWriting =
            QDir(m_temporary->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        QByteArray written;
        char buffer[65536];
        for (ssize_t got = 0; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
            written.append(buffer, got);
        ::close(ends[0]);

        QCOMPARE(command.finish(), 0);
        QCOMPARE(leftWhileWriting, QStringList());
        QCOMPARE(written.count('\n'), 8000);
    }

    void aDryRunWorksWhereNothingCanBeWritten_data()
    {
        QTest::addColumn<QString>("disk");
        QTest::newRow("a full disk") << "full";
        QTest::newRow("a read-only data folder") << "read-only";
    }

    // A dry run only reads: on a full disk, or with the user's data folder (the host's session
    // and the lock) read-only, it finds what it finds elsewhere and leaves the host as it was.
    void aDryRunWorksWhereNothingCanBeWritten()
    {
        QFETCH(QString, disk);
        const QString dataHome = m_files->filePath("data");
        QVERIFY(QDir().mkpath(dataHome));
        UnwritableFolder unwritable(dataHome, disk);
        if (!unwritable.problem().isEmpty())
            QSKIP(qPrintable(unwritable.problem()));
        m_database.emplace(salesOfFiveContacts());
        cmhost::Session session(std::filesystem::path(dataHome.toStdU16String()) / "cmhost");
        session.open(m_database->databaseFile());
        session.setLookup(currentLookup());
        const cmhost::SessionState before = session.state();
        unwritable.makeUnwritable();
        if (!unwritable.problem().isEmpty())
            QSKIP(qPrintable(unwritable.problem()));
        QProcessEnvironment environment = commandEnvironment();
        environment.insert("XDG_DATA_HOME", dataHome);

        const ProgramRun run =
            runOrvalen({"lookup", "--all", "--mode", "narrow", "--dry-run"}, environment);

        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(idsOf(run.outLines()), (Ids{Q}));
        QCOMPARE(session.state().views.size(), before.views.size());
        QCOMPARE(session.state().currentLookup, before.currentLookup);
        verifyNothingLeftBehind();
    }

    void foldersOfGoneRunsAreSwept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("kept");
        // Above the largest process number the system gives out: that run is certainly gone.
        const QString gone = "orvalen-99999999-AbC123";
        QTest::newRow("a gone run's folder with its lookup") << gone << "~currentLU.lku" << false;
        QTest::newRow("a gone run's empty folder") << gone << QString() << false;
        QTest::newRow("a gone run's folder holding more") << gone << "notes.txt" << true;
        // This test's own process stands for a run that is still going.
        QTest::newRow("a living run's folder")
            << QString("orvalen-%1-AbC123").arg(QCoreApplication::applicationPid())
            << "~currentLU.lku" << true;
        QTest::newRow("a link named as a gone run's folder") << gone << "link" << true;
        QTest::newRow("another program's folder") << "orvalen-bench-99999999" << QString()
                                                  << true;
        QTest::newRow("a gone run's name, no folder") << gone << "file" << true;
    }

    // What runs that were killed left in the temporary folder is removed at the next start: only
    // folders that such a run could have made, with nothing in them but its lookup.
    void foldersOfGoneRunsAreSwept()
    {
        QFETCH(QString, name);
        QFETCH(QString, content);
        QFETCH(bool, kept);
        const QString path = m_temporary->filePath(name);
        const QString elsewhere = m_files->filePath("elsewhere");
        QVERIFY(QDir().mkpath(elsewhere));
        if (content == "link")
            QVERIFY(QFile::link(elsewhere, path));
        else if (content == "file")
            writeFile(path.toStdString(), "a file");
        else
            QVERIFY(QDir().mkpath(path));
        if (content.endsWith(".lku") || content.endsWith(".txt"))
            writeFile((path + '/' + content).toStdString(), "left");
        startTheUsersHost(salesOfFiveContacts(), currentLookup());

        const ProgramRun run = runCommand({"lookup", "--all", "--dry-run"});

        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), kept);
        QVERIFY(QDir(elsewhere).exists());
    }

    // Folders whose names are not ASCII: the database the host has open, and the temporary folder
    // where the command keeps the current lookup for Add.
    void worksInFoldersOfAnyName()
    {
        const QString folder = m_files->filePath(QStringLiteral("Ærø Ünïcødé 😀"));
        const QString temporary = folder + QStringLiteral("/tmp");
        QVERIFY(QDir().mkpath(temporary));
        const auto database = makeDatabase(
            std::filesystem::path(folder.toStdU16String()) / "db.sqlite", salesOfFiveContacts());
        cmhost::Session session;
        session.quit();
        session.open(database);
        session.setLookup(currentLookup());
        QProcessEnvironment environment = commandEnvironment();
        environment.insert("TMPDIR", temporary);

        const ProgramRun run = runOrvalen({"lookup", "--all", "--mode", "add"}, environment);

        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(idsOf(run.outLines()), (Ids{Q, P, R, S, T}));
        QCOMPARE(usersHost().views.back().contacts, (Ids{Q, P, R, S, T}));
        QCOMPARE(QDir(temporary).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    void badConditionsFile_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("problem");
        const QByteArray one = R"({"field": "Products", "items": ["Widget"]})";
        const auto withConditions = [](const QByteArray& conditions) {
            return R"({"version": 1, "conditions": [)" + conditions + "]}";
        };
        QTest::newRow("not JSON") << QByteArray("{\n  \"version\": 1,\n  \"conditions\": [}\n")
                                  << "line 3, column 18: ";
        QTest::newRow("a NUL character") << QByteArray("{\"version\": 1\0}", 15)
                                         << "line 1, column 14: a NUL character, which JSON text "
                                            "cannot hold";
        QTest::newRow("nested too deep") << withConditions("[[[[[[[[[]]]]]]]]")
                                         << "conditions[0][0][0][0][0][0][0]: nested deeper than "
                                            "8 levels";
        QTest::newRow("not an object") << QByteArray("[1]") << "top level: not an object";
        QTest::newRow("a version too large for a number")
            << QByteArray(R"({"version": 1e999, "conditions": [)" + one + "]}")
            << "version: the number 1e999 is out of range";
        QTest::newRow("larger than 1 MiB, even if valid")
            << QByteArray((1 << 20) - 10, ' ') + R"({"version": 1, "conditions": [)" + one + "]}"
            << "too large: more than 1048576 bytes";
        // Columns count characters: "é" is one, of two bytes.
        QTest::newRow("a syntax error after characters of two bytes")
            << QByteArray("{\"version\": 1, \"\xC3\xA9\xC3\xA9\": }") << "line 1, column 22: ";
        QTest::newRow("an unknown field")
            << QByteArray(R"({"version": 1, "conditions": [)" + one + R"(], "mode": "add"})")
            << "mode: unknown field";
        QTest::newRow("a field given twice")
            << QByteArray(R"({"version": 1, "version": 1, "conditions": [)" + one + "]}")
            << "version: the field is given twice";
        QTest::newRow("no version") << QByteArray(R"({"conditions": [)" + one + "]}")
                                    << "version: missing; this program reads versions 1 and 2";
        QTest::newRow("a later version")
            << QByteArray(R"({"version": 3, "conditions": [)" + one + "]}")
            << "version: unsupported version 3; this program reads versions 1 and 2";
        QTest::newRow("the version as a text")
            << QByteArray(R"({"version": "1", "conditions": [)" + one + "]}")
            << R"(version: unsupported version "1"; this program reads versions 1 and 2)";
        QTest::newRow("no conditions") << QByteArray(R"({"version": 1})") << "conditions: missing";
        QTest::newRow("an empty list of conditions")
            << withConditions("") << "conditions: not a list of one or two conditions";
        QTest::newRow("three conditions") << withConditions(one + "," + one + "," + one)
                                          << "conditions: not a list of one or two conditions";
        QTest::newRow("a condition that is no object")
            << withConditions("\"Products\"") << "conditions[0]: not an object";
        QTest::newRow("no field") << withConditions(R"({"items": ["Widget"]})")
                                  << "conditions[0].field: missing";
        QTest::newRow("a field name in other letter case")
            << withConditions(R"({"field": "products", "items": ["Widget"]})")
            << "conditions[0].field: no field is named \"products\"; the fields are \"Products\", "
               "\"Types\", \"Competitors\", \"Sales Stages\", \"Forecasted Close Dates\", "
               "\"Probabilities\", \"Units\", \"Amounts\"";
        QTest::newRow("a field that is no text") << withConditions(R"({"field": 5})")
                                                 << "conditions[0].field: not a text: 5";
        QTest::newRow("no item in the first condition")
            << withConditions(R"({"field": "Types"})")
            << "conditions[0].items: You need to choose an item from the list for the 1st "
               "condition.";
        QTest::newRow("no item in the second condition")
            << withConditions(one + R"(, {"field": "Sales Stages", "items": []})")
            << "conditions[1].items: You need to choose an item from the list for the 2nd "
               "condition";
        QTest::newRow("items that are no list")
            << withConditions(R"({"field": "Products", "items": "Widget"})")
            << "conditions[0].items: not a list of texts: \"Widget\"";
        QTest::newRow("an item that is no text")
            << withConditions(R"({"field": "Products", "items": ["Widget", 7]})")
            << "conditions[0].items[1]: not a text: 7";
        QTest::newRow("an empty item")
            << withConditions(R"({"field": "Products", "items": [""]})")
            << "conditions[0].items[0]: an empty item; \"<<Empty>>\" stands for an empty value";
        QTest::newRow("an item given twice")
            << withConditions(R"({"field": "Products", "items": ["Widget", "Widget"]})")
            << "conditions[0].items[1]: the item \"Widget\" is given twice";
        QTest::newRow("an unknown match")
            << withConditions(R"({"field": "Products", "items": ["A", "B"], "match": "or"})")
            << "conditions[0].match: neither \"any\" nor \"all\": \"or\"";
        QTest::newRow("all items in the second condition")
            << withConditions(one + R"(, {"field": "Types", "items": ["A", "B"], "match": "all"})")
            << "conditions[1].match: the 2nd condition takes \"any\" only";
        QTest::newRow("a field of another kind")
            << withConditions(R"({"field": "Products", "items": ["A"], "from": "2024-01-01"})")
            << "conditions[0].from: unknown field";
        QTest::newRow("no to-date")
            << withConditions(R"({"field": "Forecasted Close Dates", "from": "2024-01-01"})")
            << "conditions[0].to: missing";
        QTest::newRow("a day that does not exist")
            << withConditions(R"({"field": "Forecasted Close Dates", "from": "2024-02-30",
                                 "to": "2024-03-01"})")
            << "conditions[0].from: not a date (yyyy-mm-dd): \"2024-02-30\"";
        QTest::newRow("a date with a time")
            << withConditions(R"({"field": "Forecasted Close Dates", "from": "2024-02-01",
                                 "to": "2024-03-01 10:00"})")
            << "conditions[0].to: not a date (yyyy-mm-dd): \"2024-03-01 10:00\"";
        QTest::newRow("a negative bound")
            << withConditions(R"({"field": "Amounts", "min": "0", "max": "-5"})")
            << "conditions[0].max: not a text of digits 0 to 9: \"-5\"";
        QTest::newRow("a bound as a number")
            << withConditions(R"({"field": "Units", "min": 10})")
            << "conditions[0].min: not a text of digits 0 to 9: 10";
    }

    // Told before the host is touched: one line that names the file and the place, and exit 2,
    // here with no host running at all.
    void badConditionsFile()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, problem);
        cmhost::Session().quit();
        const QString file = m_files->filePath("conditions.json");
        writeFile(file.toStdString(), text.toStdString());

        const ProgramRun run = runCommand({"lookup", "--conditions", file, "--dry-run"});

        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.errLines().size(), 1);
        QVERIFY2(run.err.startsWith(file + ": " + problem), qPrintable(run.err));
        if (!problem.endsWith(": "))
            QCOMPARE(run.err, file + ": " + problem + '\n');
    }

    void missingConditionsFile()
    {
        const QString file = m_files->filePath("nothing.json");
        const ProgramRun run = runCommand({"lookup", "--conditions", file});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err, file + ": cannot be read: No such file or directory\n");
    }

    // What would never end or never answer is refused before it is read: a FIFO without a
    // writer, a device without an end.
    void conditionsFileThatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a device") << "/dev/zero";
    }

    void conditionsFileThatIsNoRegularFile()
    {
        QFETCH(QString, file);
        if (file == "fifo") {
            file = m_files->filePath("fifo");
            QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
        }
        const ProgramRun run = runCommand({"lookup", "--conditions", file, "--dry-run"});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err, file + ": not a regular file\n");
    }

    // A file name is bytes: one that is no valid UTF-8 still names its file, and its control
    // characters do not reach the terminal.
    void conditionsFileNamedByAnyBytes()
    {
        cmhost::Session().quit();
        const QByteArray name = QFile::encodeName(m_files->path()) + "/c\xFF\x1B[2J.json";
        {
            std::ofstream out(name.toStdString());
            out << R"({"version": 3, "conditions": [{"field": "Products", "items": ["W"]}]})";
        }
        QProcess orvalen;
        orvalen.setProcessEnvironment(commandEnvironment());
        // Started by a shell, so that the name reaches the program as the bytes it is.
        orvalen.start("/bin/sh", {"-c", "exec \"$0\" lookup --conditions \"$(printf '%s/c\\377\\033[2J.json' \"$1\")\" --dry-run",
                                  ORVALEN_PROGRAM, m_files->path()});
        QVERIFY(orvalen.waitForFinished(60000));
        QCOMPARE(orvalen.exitCode(), 2);
        const QString err = QString::fromUtf8(orvalen.readAllStandardError());
        QVERIFY2(err.endsWith(".json: version: unsupported version 3; this program reads versions "
                              "1 and 2\n"),
                 qPrintable(err));
        QVERIFY2(!err.contains(QChar(0x1B)) && err.contains("\\x1B[2J"), qPrintable(err));
    }

    void versionTakesNoArguments()
    {
        const ProgramRun run = runCommand({"--version", "extra"});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.errLines().value(0), "orvalen: --version takes no arguments");
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no lookup") << QStringList{"lookup"}
                                   << "lookup: give --all or --conditions FILE";
        QTest::newRow("both") << QStringList{"lookup", "--all", "--conditions", "c.json"}
                              << "lookup: --all and --conditions cannot be given together";
        QTest::newRow("no file") << QStringList{"lookup", "--conditions"}
                                 << "lookup: --conditions needs a value";
        QTest::newRow("an unknown mode") << QStringList{"lookup", "--all", "--mode=merge"}
                                         << "lookup: unknown mode 'merge' (replace, add, narrow or remove)";
        QTest::newRow("two modes") << QStringList{"lookup", "--all", "--mode", "add", "--mode",
                                                  "add"}
                                   << "lookup: --mode is given twice";
        QTest::newRow("an unknown option") << QStringList{"lookup", "--all", "--dryrun"}
                                           << "lookup: unknown option '--dryrun'";
        QTest::newRow("an argument too many") << QStringList{"lookup", "--all", "now"}
                                              << "lookup: unexpected argument 'now'";
        QTest::newRow("an unknown command") << QStringList{"find", "--all"}
                                            << "unknown command 'find'";
    }

    void badUsage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, problem);
        startTheUsersHost(salesOfFiveContacts(), currentLookup());

        const ProgramRun run = runCommand(arguments);

        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.errLines().value(0), "orvalen: " + problem);
        QVERIFY(run.errLines().value(1).startsWith("Usage: orvalen lookup --all | --conditions"));
        QVERIFY(usersHost().views.empty());
    }

    void helpGoesToStandardOutput()
    {
        const ProgramRun run = runCommand({"lookup", "--help"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        QVERIFY(run.out.startsWith("Usage: orvalen lookup --all | --conditions FILE"));
        // A stopped run ends as the system ends a program that a signal stopped.
        QVERIFY2(run.out.endsWith(", 1 a fault,\n128+N stopped by signal N before the host showed "
                                  "anything.\n"),
                 qPrintable(run.out));
    }

    void refusedStart_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::newRow("another instance runs")
            << "another instance" << "An instance of this program is already running !";
        // As cron starts it: no runtime folder, and no warning of Qt's about it in the job's mail.
        QTest::newRow("another instance runs, the command started without a runtime folder")
            << "another instance, no runtime folder"
            << "An instance of this program is already running !";
        QTest::newRow("no database open")
            << "no database" << "Please open a database before running Orvalen!";
    }

    // The dialogs' own refusals, told on standard error; the host is left as it was.
    void refusedStart()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        startTheUsersHost(salesOfFiveContacts(), currentLookup());
        LockHolderProcess running;
        const bool anotherInstance = situation.startsWith("another instance");
        if (anotherInstance)
            QCOMPARE(running.start(), QString("held"));
        else
            cmhost::Session().close();
        const cmhost::SessionState before = usersHost();
        QProcessEnvironment environment = commandEnvironment();
        if (situation.endsWith("no runtime folder"))
            environment.remove("XDG_RUNTIME_DIR");

        const ProgramRun run = runOrvalen({"lookup", "--all", "--mode", "add"}, environment);

        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        // Which lock holds the command back, so that a user can find it.
        const QString holder = anotherInstance
                                   ? "orvalen: the lock " + testEnvironment().dataHome()
                                         + "/Orvalen/orvalen.lock is held by process "
                                         + QString::number(running.processId())
                                         + " on this machine\n"
                                   : QString();
        QCOMPARE(run.err, holder + message + '\n');
        QVERIFY(usersHost().views.empty());
        QCOMPARE(usersHost().currentLookup, before.currentLookup);
        verifyNothingLeftBehind();
    }

    void faultIsReported_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("report");
        QTest::addColumn<bool>("viewShown");
        // Then where the host was looked for, which a job with another environment gets wrong.
        QTest::newRow("the host does not run")
            << "no host"
            << "Run-time error '429':\n\nActiveX component can't create object (the host cmhost is "
               "not running)\nThe host was looked for in its session folder "
                   + testEnvironment().dataHome()
                   + "/cmhost (from $XDG_DATA_HOME or $HOME); start it with \"cmhost open FILE\".\n"
            << false;
        QTest::newRow("the sales table is gone mid-run")
            << "no sales table" << "Run-time error '440':\n\n" << false;
        // As when the contact goes between the reading of the sales and the show: the host refuses
        // the lookup in the view it has opened, and the report says what the host shows.
        QTest::newRow("a contact with sales is gone")
            << "contact gone"
            << "Run-time error '440':\n\nUnknown contact ID \"" + QString::fromStdString(P)
                   + "\": no such contact in "
            << true;
    }

    // The dialogs' fault report, on standard error, and exit 1; the host is left as it was, or
    // shows what the report says, and the private copy of the current lookup is gone all the same.
    void faultIsReported()
    {
        QFETCH(QString, situation);
        QFETCH(QString, report);
        QFETCH(bool, viewShown);
        startTheUsersHost(salesOfFiveContacts(), currentLookup());
        if (situation == "no host")
            cmhost::Session().quit();
        else if (situation == "contact gone")
            runSql(m_database->databaseFile(),
                   ("DELETE FROM contacts WHERE id = '" + P + "'").c_str());
        else
            runSql(m_database->databaseFile(), "DROP TABLE sales");
        const cmhost::SessionState before = usersHost();

        const ProgramRun run = runCommand({"lookup", "--all", "--mode", "add"});

        // The host is left exactly as it was (no command, no view), or shows one empty view; the
        // same lookup either way.
        const cmhost::SessionState after = usersHost();
        if (viewShown) {
            QCOMPARE(after.views.size(), std::size_t(1));
            QVERIFY(after.views[0].contacts.empty());
            QCOMPARE(after.commands, std::vector<int>{701});
        } else {
            QVERIFY(after.views.empty());
            QVERIFY(after.commands.empty());
        }
        QCOMPARE(after.currentLookup, before.currentLookup);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith(report), qPrintable(run.err));
        QCOMPARE(run.err.endsWith("; the host now shows a new, empty contact view\n"), viewShown);
        QVERIFY(run.err.size() > report.size() || report.endsWith('\n'));
        verifyNothingLeftBehind();
    }
};

ORVALEN_TEST_GUI_MAIN(TestLookupCommand)
#include "tst_LookupCommand.moc"

/*
 * Starts `orvalen lookup` with --count or --explain and compares standard output, standard error
 * and exit status with what five known contacts must give. Data rows hold conditions and a mode;
 * lookupArguments() turns them into a command line, run() starts the program in a temporary folder
 * of the test's, and verifyHostUntouched() then looks at the host and at that folder. Most
 * expected texts are written out in full, while explainAgreesWithTheLookup() takes the program's
 * own dry run as its measure. init() has to fill both optionals and restart the host first, since
 * the helpers use them unchecked.
 */
#include "LookupSamples.h"
#include "OrvalenProcess.h"
#include "TestFiles.h"
#include "TestHost.h"
#include "TestMain.h"

#include "host/cmhost/Session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <optional>

using conditions::ConditionSet;
using conditions::LookupMode;
using namespace lookupsample;
using namespace sample;

namespace {

// Printed on standard error together with status 3; count() expects it for just that status.
const QString NoRecords = QStringLiteral("No records were found that match the specified criteria.");

// Replace leaves the switch and takes the return below it. There is no default label, so a
// compiler that checks enum switches can point out a mode added later, which would otherwise pass
// as "replace".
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

// The false asks for all of the items where listCondition() by itself takes any of them. The items
// may be spread over a contact's records: Q meets Widget and Gadget through S00000000001 and
// S00000000004.
ConditionSet allItems(const std::string& field, std::vector<std::string> items)
{
    return listCondition(field, std::move(items), false);
}

} // namespace

// `orvalen lookup --count` and `--explain ID` against the user's stand-in host with the contacts
// P, Q, R, S and T of salesOfFiveContacts() and the current lookup T, Q. Both only read the host.
class TestCountAndExplain : public QObject {
    Q_OBJECT

    std::optional<TestHost> m_database;
    // Holds the conditions file and is also the program's TMPDIR, so anything the program leaves
    // there can be seen.
    std::optional<QTemporaryDir> m_files;

    // The arguments for `conditions` (--all when nothing) and the mode.
    QStringList lookupArguments(const LookupConditions& conditions, LookupMode mode) const
    {
        // The conditions file has one fixed name, so a second call with conditions in the same
        // test overwrites the file that the earlier arguments point to.
        QStringList arguments{"lookup"};
        if (conditions) {
            const QString file = m_files->filePath("conditions.json");
            writeFile(file.toStdString(), conditionsFileFor(*conditions).toStdString());
            arguments << "--conditions" << file;
        } else {
            arguments << "--all";
        }
        return arguments << "--mode" << modeArgument(mode);
    }

    ProgramRun run(const QStringList& arguments) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only this variable differs from the test's own environment. A private folder keeps
        // leftovers of other programs out of the check in verifyHostUntouched().
        environment.insert("TMPDIR", m_files->path());
        return runOrvalen(arguments, environment);
    }

    // Nothing shown, no command, the current lookup as it was, no folder left in $TMPDIR.
    void verifyHostUntouched() const
    {
        // A failed check returns from this helper only: Qt Test records the failure, but the
        // calling test goes on, so the call belongs at a test's end.
        const cmhost::SessionState state = cmhost::Session().state();
        QVERIFY(state.views.empty());
        QVERIFY(state.commands.empty());
        QCOMPARE(state.currentLookup, currentLookup());
        // Looks for the program's own folder names only, because the test's conditions.json may
        // lie in the same folder.
        QCOMPARE(QDir(m_files->path()).entryList({"orvalen-*"}, QDir::AllEntries), QStringList());
    }

private slots:
    void init()
    {
        m_files.emplace();
        m_database.emplace(salesOfFiveContacts());
        cmhost::Session session;
        // Quitting drops the views and commands of earlier tests; verifyHostUntouched() relies on
        // that when it expects none at all.
        session.quit();
        session.open(m_database->databaseFile());
        session.setLookup(currentLookup());
    }

    void cleanup()
    {
        m_database.reset();
        m_files.reset();
    }

    void count_data()
    {
        QTest::addColumn<LookupConditions>("conditions");
        QTest::addColumn<LookupMode>("mode");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        const LookupConditions all;
        const LookupConditions gadget = listCondition("Products", {"Gadget"});
        // Found Q, P, R, S.
        QTest::newRow("all contacts") << all << LookupMode::Replace << QStringList{} << 0 << "4\n";
        // The four found and the current T and Q make five, as Q is in both and counts once.
        QTest::newRow("all contacts, add")
            << all << LookupMode::Add << QStringList{} << 0 << "5\n";
        // Of the current T and Q only Q is among the found. The row also shows that --dry-run may
        // stand beside --count.
        QTest::newRow("all contacts, narrow, with --dry-run too")
            << all << LookupMode::Narrow << QStringList{"--dry-run"} << 0 << "1\n";
        // Gadget finds P and Q.
        QTest::newRow("conditions, remove") << gadget << LookupMode::Remove << QStringList{} << 0
                                            << "1\n";
        // No amount reaches the minimum, so the count is 0 and the status 3; the number is printed
        // all the same.
        QTest::newRow("none found")
            << LookupConditions(numericCondition("Amounts", "2000000000", "")) << LookupMode::Replace
            << QStringList{} << 3 << "0\n";
        // Widget Pro finds a contact, R, but R is not in the current lookup, so narrowing leaves
        // nothing.
        QTest::newRow("none left")
            << LookupConditions(listCondition("Products", {"Widget Pro"})) << LookupMode::Narrow
            << QStringList{} << 3 << "0\n";
        // With --json the contacts are listed beside their number: P and Q found, T from the
        // current lookup. "dates" is there but empty, as the condition is on products.
        QTest::newRow("json")
            << gadget << LookupMode::Add << QStringList{"--json"} << 0
            << R"({"mode":"add","contacts":["PPPPPP000001","QQQQQQ000002","TTTTTT000005"],)"
               R"("count":3,"shown":false,"dates":[]})"
               "\n";
    }

    // Just the number of contacts the host would show, and the host left as it was.
    void count()
    {
        QFETCH(LookupConditions, conditions);
        QFETCH(LookupMode, mode);
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QString, out);

        const ProgramRun result = run(lookupArguments(conditions, mode) << "--count" << options);

        QCOMPARE(result.exitCode, status);
        QCOMPARE(result.out, out);
        // Standard error must be empty unless nothing was found, so an unexpected warning fails
        // the test too.
        QCOMPARE(result.err, status == 3 ? NoRecords + '\n' : QString());
        verifyHostUntouched();
    }

    void explainText_data()
    {
        QTest::addColumn<LookupConditions>("conditions");
        QTest::addColumn<LookupMode>("mode");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("out");
        const LookupConditions widget = listCondition("Products", {"Widget"});
        // One record that meets the condition is enough: S00000000001 does, S00000000004 does not,
        // and Q is found.
        QTest::newRow("found, in the current lookup")
            << widget << LookupMode::Replace << QString::fromStdString(Q)
            << "contact QQQQQQ000002\n"
               "sales record S00000000001: condition 1, Products \"Widget\": met\n"
               "sales record S00000000004: condition 1, Products \"Gadget\": not met\n"
               "found: yes\n"
               "in the current lookup: yes\n"
               "shown with --mode replace: yes\n";
        // P fails on both counts that Narrow asks for: its only record is for Gadget, and it is
        // not in the current lookup.
        QTest::newRow("not found, narrow")
            << widget << LookupMode::Narrow << QString::fromStdString(P)
            << "contact PPPPPP000001\n"
               "sales record S00000000002: condition 1, Products \"Gadget\": not met\n"
               "found: no\n"
               "in the current lookup: no\n"
               "shown with --mode narrow: no\n";
        // T has no records and so cannot be found, yet Add shows it because it is in the current
        // lookup.
        QTest::newRow("no records, add")
            << widget << LookupMode::Add << QString::fromStdString(T)
            << "contact TTTTTT000005\n"
               "no sales/opportunity records\n"
               "found: no\n"
               "in the current lookup: yes\n"
               "shown with --mode add: yes\n";
        // Both conditions have to be met by the same record. S00000000001 does that, so Q is
        // found, and Remove then takes it out of the current lookup.
        QTest::newRow("two conditions, one record meets both")
            << LookupConditions(withSecondList(*widget, "Types", {"New"})) << LookupMode::Remove
            << QString::fromStdString(Q)
            << "contact QQQQQQ000002\n"
               "sales record S00000000001: condition 1, Products \"Widget\": met; condition 2, "
               "Types \"New\": met\n"
               "sales record S00000000004: condition 1, Products \"Gadget\": not met; condition "
               "2, Types \"New\": met\n"
               "found: yes\n"
               "in the current lookup: yes\n"
               "shown with --mode remove: no\n";
        // With --all there is no condition to report on, so the record's line is its ID alone, and
        // having a record is enough to be found.
        QTest::newRow("all contacts")
            << LookupConditions() << LookupMode::Replace << QString::fromStdString(R)
            << "contact RRRRRR000003\n"
               "sales record S00000000003\n"
               "found: yes\n"
               "in the current lookup: no\n"
               "shown with --mode replace: yes\n";
    }

    void explainText()
    {
        QFETCH(LookupConditions, conditions);
        QFETCH(LookupMode, mode);
        QFETCH(QString, contact);
        QFETCH(QString, out);

        const ProgramRun result = run(lookupArguments(conditions, mode) << "--explain" << contact);

        QCOMPARE(result.err, QString());
        QCOMPARE(result.out, out);
        // The status is 0 even where the answer is "no": the question was answered, unlike a count
        // of 0, which ends with 3.
        QCOMPARE(result.exitCode, 0);
        verifyHostUntouched();
    }

    void explainAgreesWithTheLookup_data()
    {
        QTest::addColumn<LookupConditions>("conditions");
        QTest::addColumn<LookupMode>("mode");
        QTest::newRow("all contacts, narrow") << LookupConditions() << LookupMode::Narrow;
        // Finds P, Q and R, and Add brings in T, so S is the one contact that must be explained as
        // not shown.
        QTest::newRow("any of two products, add")
            << LookupConditions(listCondition("Products", {"Gadget", "Widget Pro"}))
            << LookupMode::Add;
        QTest::newRow("all of two products")
            << LookupConditions(allItems("Products", {"Widget", "Gadget"})) << LookupMode::Replace;
        QTest::newRow("all items, then a stage, remove")
            << LookupConditions(withSecondList(allItems("Products", {"Widget", "Gadget"}),
                                               "Sales Stages", {"Lost"}))
            << LookupMode::Remove;
        QTest::newRow("amounts, no maximum")
            << LookupConditions(numericCondition("Amounts", "100", "")) << LookupMode::Replace;
        // Finds Q and P; of these only Q is in the current lookup, so Narrow shows Q alone.
        QTest::newRow("close dates")
            << LookupConditions(dateCondition(host::makeDateTime(2024, 2, 29),
                                              host::makeDateTime(2024, 3, 1)))
            << LookupMode::Narrow;
    }

    // For every contact, --explain tells the host would show it exactly when the dry run of the
    // same lookup lists it; the JSON holds the same as the text.
    void explainAgreesWithTheLookup()
    {
        QFETCH(LookupConditions, conditions);
        QFETCH(LookupMode, mode);
        const QStringList arguments = lookupArguments(conditions, mode);
        // The list is copied because << appends in place, and the same arguments are needed again
        // for the runs below.
        const ProgramRun lookup = run(QStringList(arguments) << "--dry-run");
        const QStringList shown = lookup.outLines();

        // T is included although it has no records, so that the empty list of records is checked
        // as well.
        for (const std::string& id : {P, Q, R, S, T}) {
            const QString contact = QString::fromStdString(id);
            const ProgramRun text = run(QStringList(arguments) << "--explain" << contact);
            const ProgramRun json =
                run(QStringList(arguments) << "--explain" << contact << "--json");
            QCOMPARE(text.exitCode, 0);
            QCOMPARE(json.exitCode, 0);
            const QJsonObject result = QJsonDocument::fromJson(json.out.toUtf8()).object();
            QCOMPARE(result["contact"].toString(), contact);
            QCOMPARE(result["mode"].toString(), modeArgument(mode));
            const bool wouldShow = shown.contains(contact);
            QVERIFY2(result["would_show"].toBool() == wouldShow, qPrintable(contact));
            // The last line of the text is the one on what the mode would show, so its end carries
            // the answer.
            QVERIFY2(text.out.endsWith(QStringLiteral(": %1\n").arg(wouldShow ? "yes" : "no")),
                     qPrintable(text.out));
            const bool inCurrent = id == T || id == Q;
            QCOMPARE(result["in_current_lookup"].toBool(), inCurrent);
            // Found: a record counts; the text tells the same.
            bool anyCounts = false;
            // A contact is found when at least one of its records counts. For T the loop has
            // nothing to go through and the result stays false.
            for (const auto& record : result["records"].toArray())
                anyCounts = anyCounts || record.toObject()["counts"].toBool();
            QCOMPARE(result["found"].toBool(), anyCounts);
            // The newline in front ties the match to the start of a line.
            QVERIFY(text.out.contains(
                QStringLiteral("\nfound: %1\n").arg(anyCounts ? "yes" : "no")));
        }
        verifyHostUntouched();
    }

    // The JSON names each record's tested values as the host holds them: texts, numbers, days,
    // and null for an empty field.
    void explainJson()
    {
        // Q's first record meets both conditions: 1200.5 is at least 1000, and 23:30 on 29
        // February still belongs to the range's last day. The second has an empty amount, which
        // meets no minimum, and a date in March.
        const ConditionSet set = numericCondition("Amounts", "1000", "");
        const ProgramRun result =
            run(lookupArguments(withSecondDates(set), LookupMode::Replace)
                << "--explain" << QString::fromStdString(Q) << "--json");
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err, QString());
        // Compared as text and not as parsed JSON, since QJsonObject sorts its keys and would hide
        // a change in their order or in how a value is written.
        QCOMPARE(
            result.out,
            QStringLiteral(
                R"({"contact":"QQQQQQ000002","mode":"replace","records":[)"
                R"({"id":"S00000000001","conditions":[)"
                R"({"condition":1,"field":"Amounts","value":1200.5,"met":true},)"
                R"({"condition":2,"field":"Forecasted Close Dates","value":"2024-02-29 23:30:00","met":true}],"counts":true},)"
                R"({"id":"S00000000004","conditions":[)"
                R"({"condition":1,"field":"Amounts","value":null,"met":false},)"
                R"({"condition":2,"field":"Forecasted Close Dates","value":"2024-03-15","met":false}],"counts":false}],)"
                R"("found":true,"in_current_lookup":true,"would_show":true,)"
                R"("dates":[{"condition":2,"from":"2024-02-01","to":"2024-02-29"}]})"
                "\n"));
    }

    void explainRefused_data()
    {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("err");
        // Well formed but unknown, so the host has to be asked; the rows below fail on the form of
        // the ID, and their message has the command's prefix.
        QTest::newRow("not a contact of the host")
            << "ZZZZZZ000009" << "--explain: the host has no contact \"ZZZZZZ000009\"\n";
        QTest::newRow("too short")
            << "P1" << "orvalen: lookup: --explain: 'P1' is no contact ID (12 printable ASCII "
                       "characters)\n";
        // Eleven printable characters and one control character make the right length of 12, so
        // only the rule on printable characters can refuse it. The message must show the character
        // as the four characters \x01.
        QTest::newRow("a control character")
            << "PPPPPP00000\x01" << "orvalen: lookup: --explain: 'PPPPPP00000\\x01' is no "
                                    "contact ID (12 printable ASCII characters)\n";
        QTest::newRow("empty") << "" << "orvalen: lookup: --explain: '' is no contact ID (12 "
                                        "printable ASCII characters)\n";
    }

    // An ID that is no contact, or no ID at all, is told as such: status 2, nothing on standard
    // output, the host as it was.
    void explainRefused()
    {
        QFETCH(QString, contact);
        QFETCH(QString, err);
        const ProgramRun result =
            run(lookupArguments(LookupConditions(), LookupMode::Add) << "--explain" << contact);
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.out, QString());
        // Only the start is compared, because the usage can follow a problem with the arguments.
        QVERIFY2(result.err.startsWith(err), qPrintable(result.err));
        verifyHostUntouched();
    }

    // Either option is accepted alone, with the same conditions and mode; the refusal is for the
    // pair.
    void countAndExplainTogether()
    {
        const ProgramRun result = run(lookupArguments(LookupConditions(), LookupMode::Add)
                                      << "--count" << "--explain" << QString::fromStdString(P));
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.startsWith(
                     "orvalen: lookup: --count and --explain cannot be given together\n"),
                 qPrintable(result.err));
    }

private:
    // `set` with a second condition on the close dates of February 2024.
    static ConditionSet withSecondDates(ConditionSet set)
    {
        // Index 1 is the second condition. The set is taken by value, so the caller's stays as it
        // was.
        set.strCondField[1] = "Forecasted Close Dates";
        set.datCondFrom[1] = host::makeDateTime(2024, 2, 1);
        set.datCondTo[1] = host::makeDateTime(2024, 2, 29);
        // Marks the second condition as one to apply, beside filling in its field and dates.
        set.intApplySecond = 1;
        return set;
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestCountAndExplain)
#include "tst_CountAndExplain.moc"

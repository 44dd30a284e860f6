#include "OrvalenProcess.h"
#include "RandomLookups.h"
#include "ReferenceLookup.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "host/cmhost/Session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>

namespace {

// A zone far east and one far west of UTC: at any moment their dates differ, so a program that
// took today's date anywhere but from the local calendar would find other contacts in one of them.
struct Zone {
    const char* name;
    const char* tz; // as the TZ variable names it
    int secondsEastOfUtc;
};
constexpr Zone Zones[] = {{"UTC+14", "<+14>-14", 14 * 3600}, {"UTC-12", "<-12>+12", -12 * 3600}};

std::chrono::local_days todayIn(const Zone& zone)
{
    const QDate date =
        QDateTime::currentDateTimeUtc().toOffsetFromUtc(zone.secondsEastOfUtc).date();
    using namespace std::chrono;
    return local_days{year{date.year()} / date.month() / date.day()};
}

} // namespace

// The engine's randomized comparison with the plain reference, once through the real program: each
// drawn table as the user's host database, each drawn condition set as a conditions file, its days
// counted from the day the program runs, in a zone far east and one far west of UTC.
class TestLookupCommandDifferential : public QObject {
    Q_OBJECT

private slots:
    void theCommandAgreesWithTheReference()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const std::filesystem::path files = folder.path().toStdU16String();
        const QString conditionsFile = folder.filePath(QStringLiteral("conditions.json"));
        int found = 0;
        int foundNone = 0;
        int countingFromToday = 0;
        for (const Zone& zone : Zones) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("TZ"), QString::fromLatin1(zone.tz));
            const std::chrono::local_days today = todayIn(zone);
            RandomLookups lookups(2, today, RandomLookups::SecondMatch::AnyOnly);
            for (int run = 0; run < 10; ++run) {
                const RandomLookup lookup = lookups.next();
                const Ids expected = ReferenceLookup(lookup).contacts();
                const std::string conditionsText = lookup.conditionsFile();
                const auto database = makeDatabase(
                    files / (std::string(zone.name) + "-" + std::to_string(run) + ".sqlite"),
                    lookup.content());
                cmhost::Session().open(database);
                writeFile(conditionsFile.toStdU16String(), conditionsText);

                const ProgramRun result = runOrvalen(
                    {"lookup", "--conditions", conditionsFile, "--dry-run", "--json"}, environment);
                // A run over midnight counted from another day than the one drawn for.
                if (todayIn(zone) != today)
                    continue;

                Ids contacts;
                const QJsonObject output = QJsonDocument::fromJson(result.out.toUtf8()).object();
                for (const auto& id : output["contacts"].toArray())
                    contacts.push_back(id.toString().toStdString());
                if (result.exitCode != (expected.empty() ? 3 : 0) || contacts != expected) {
                    qWarning("%s, run %d: exit %d, %zu contacts found, %zu expected, for\n%s\n%s",
                             zone.name, run, result.exitCode, contacts.size(), expected.size(),
                             conditionsText.c_str(), qPrintable(result.err));
                    QFAIL("the command and the reference disagree");
                }
                ++(expected.empty() ? foundNone : found);
                if (lookup.daysFromToday[0]
                    || (lookup.conditions.intApplySecond == 1 && lookup.daysFromToday[1]))
                    ++countingFromToday;
            }
        }
        // The draws compared what matters: contacts found and none, days counted from today.
        QVERIFY(found > 0);
        QVERIFY(foundNone > 0);
        QVERIFY(countingFromToday > 0);
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestLookupCommandDifferential)
#include "tst_LookupCommandDifferential.moc"

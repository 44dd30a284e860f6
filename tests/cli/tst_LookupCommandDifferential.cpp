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

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <random>

namespace {

// A zone far east and one far west of UTC: at any moment their dates differ, so a program that
// took today's date anywhere but from the local calendar would find other contacts in one of them.
struct Zone {
    const char* name;
    const char* tz; // as the TZ variable names it
    int secondsEastOfUtc;
};
constexpr Zone Zones[] = {{"UTC+14", "<+14>-14", 14 * 3600}, {"UTC-12", "<-12>+12", -12 * 3600}};

// The contacts the program is to show for the reference's: with Replace those, with Remove the
// contacts of `current` that are not among them, in the host's order.
Ids expectedContacts(const RandomLookup& lookup, const Ids& found, const std::optional<Ids>& current)
{
    if (!current)
        return found;
    Ids kept;
    for (const std::string& contact : lookup.contacts) {
        if (std::find(current->begin(), current->end(), contact) != current->end()
            && std::find(found.begin(), found.end(), contact) == found.end())
            kept.push_back(contact);
    }
    return kept;
}

// About half of `contacts`, in an order of its own.
Ids drawLookup(const Ids& contacts, std::mt19937& random)
{
    Ids drawn;
    for (const std::string& contact : contacts) {
        if (random() % 2 == 0)
            drawn.push_back(contact);
    }
    std::shuffle(drawn.begin(), drawn.end(), random);
    return drawn;
}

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
// counted from the day the program runs, in a zone far east and one far west of UTC. Each is run
// to replace the host's lookup, and to remove the contacts found from a drawn current lookup.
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
        int removedSome = 0;
        int keptSome = 0;
        std::mt19937 random(2);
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
                const Ids current = drawLookup(lookup.contacts, random);
                cmhost::Session().setLookup(current);

                for (const std::optional<Ids>& removingFrom :
                     {std::optional<Ids>(), std::optional(current)}) {
                    const ProgramRun result =
                        runOrvalen({"lookup", "--conditions", conditionsFile, "--mode",
                                    removingFrom ? "remove" : "replace", "--dry-run", "--json"},
                                   environment);
                    // A run over midnight counted from another day than the one drawn for.
                    if (todayIn(zone) != today)
                        break;

                    const Ids shown = expectedContacts(lookup, expected, removingFrom);
                    Ids contacts;
                    const QJsonObject output =
                        QJsonDocument::fromJson(result.out.toUtf8()).object();
                    for (const auto& id : output["contacts"].toArray())
                        contacts.push_back(id.toString().toStdString());
                    if (result.exitCode != (shown.empty() ? 3 : 0) || contacts != shown) {
                        qWarning("%s, run %d, %s: exit %d, %zu contacts, %zu expected, for\n%s\n%s",
                                 zone.name, run, removingFrom ? "remove" : "replace",
                                 result.exitCode, contacts.size(), shown.size(),
                                 conditionsText.c_str(), qPrintable(result.err));
                        QFAIL("the command and the reference disagree");
                    }
                    if (removingFrom && shown.size() < current.size())
                        ++removedSome;
                    if (removingFrom && !shown.empty())
                        ++keptSome;
                }
                if (todayIn(zone) != today)
                    continue;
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
        // Remove took contacts out of the drawn lookups, and left some.
        QVERIFY(removedSome > 0);
        QVERIFY(keptSome > 0);
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestLookupCommandDifferential)
#include "tst_LookupCommandDifferential.moc"

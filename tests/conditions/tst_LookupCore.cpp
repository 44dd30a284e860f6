/*
 * Checks how a lookup of contacts comes about: collectContactsWithSales gathers contact IDs from
 * the sales, and CombineWithCurrentLookup joins such a set with the lookup saved in a file, by
 * mode. saveLookup must have written that file before the call, except for Replace. The set of
 * found IDs is passed in and may come back changed: after Add it equals the result, after the
 * other modes it is as before. Results are compared with their order, not just by which IDs they
 * hold.
 */
#include "host/Fields.h"
#include "conditions/CollectContactsWithSales.h"
#include "conditions/CombineWithCurrentLookup.h"
#include "host/Utf8Path.h"

#include "TestHost.h"
#include "TestMain.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

using conditions::IdString;
using conditions::LookupMode;
using namespace sample;

namespace {

namespace fs = std::filesystem;

// Two IDs whose concatenation spells P across their joint.
const std::string EndsWithP = "AAAAAAPPPPPP";
// Joined they read AAAAAAPPPPPP000001BBBBBB: PPPPPP000001 stands at offset 6, not at a multiple of
// the ID length 12.
const std::string StartsWithP = "000001BBBBBB";

IdString idString(const Ids& ids)
{
    IdString result;
    for (const auto& id : ids)
        result.add(id);
    return result;
}

// The host's current lookup (all contacts when nothing is given) saved as the program saves it at
// start, at the host's lookupFile().
void saveLookup(TestHost& host, const std::optional<Ids>& current)
{
    // No value and an empty list differ: no value means every contact, an empty list a lookup that
    // holds none.
    if (current)
        host.setLookup(*current);
    else
        host.setLookupAll();
    host.application()->SaveCurrentLookup(host::utf8FromPath(host.lookupFile()));
}

} // namespace

Q_DECLARE_METATYPE(std::optional<Ids>)
Q_DECLARE_METATYPE(LookupMode)

class TestLookupCore : public QObject {
    Q_OBJECT

private slots:
    void collectsEachContactOnceInOrderOfFirstSale()
    {
        // The second list names the contact of each sale. The second sale of P adds nothing, and
        // S, without a sale, is left out, which gives P, Q, R.
        TestHost host(contentWith({P, Q, R, S}, {P, Q, P, R}));
        auto database = host.openDatabase();
        auto sales = database->sales();
        // The scan starts from the first record wherever the cursor stands.
        while (!sales->isEOF())
            sales->MoveNext();
        const IdString contacts = conditions::collectContactsWithSales(*sales);
        QCOMPARE(contacts.text(), P + Q + R);
        // The scan leaves the cursor behind the last record, so whoever uses sales next has to
        // move it first.
        QVERIFY(sales->isEOF());
    }

    void collectsNothingFromAnEmptySalesTable()
    {
        TestHost host(contentWith({P, Q}));
        auto database = host.openDatabase();
        QVERIFY(conditions::collectContactsWithSales(*database->sales()).empty());
    }

    void combinesWithTheSavedLookup_data()
    {
        QTest::addColumn<std::optional<Ids>>("currentLookup");
        QTest::addColumn<Ids>("found");
        QTest::addColumn<LookupMode>("mode");
        QTest::addColumn<Ids>("expected");
        QTest::addColumn<Ids>("foundAfterwards");

        // The host's contact order is P, R, Q, S: the saved lookup {Q, P, R} walks as P, R, Q.
        const Ids saved{Q, P, R};
        // The saved lookup walks as P, R, Q; P and Q are found already, so only R is appended to
        // Q, P. The found set itself grows to the same list.
        QTest::newRow("add keeps the found order, then the saved others")
            << std::optional(saved) << Ids{Q, P} << LookupMode::Add << Ids{Q, P, R} << Ids{Q, P, R};
        // Here the walk over P, R, Q leads and the found IDs only filter it: P stays, R goes, Q
        // stays. The found set keeps its own order Q, P.
        QTest::newRow("narrow keeps the host's order")
            << std::optional(saved) << Ids{Q, P} << LookupMode::Narrow << Ids{P, Q} << Ids{Q, P};
        QTest::newRow("add to nothing found gives the saved lookup again")
            << std::optional(saved) << Ids{} << LookupMode::Add << Ids{P, R, Q} << Ids{P, R, Q};
        QTest::newRow("narrow with nothing found")
            << std::optional(saved) << Ids{} << LookupMode::Narrow << Ids{} << Ids{};
        QTest::newRow("narrow with no contact in common")
            << std::optional(saved) << Ids{S} << LookupMode::Narrow << Ids{} << Ids{S};
        QTest::newRow("add with no contact in common")
            << std::optional(saved) << Ids{S} << LookupMode::Add << Ids{S, P, R, Q}
            << Ids{S, P, R, Q};
        QTest::newRow("add to a saved lookup without contacts")
            << std::optional(Ids{}) << Ids{Q, P} << LookupMode::Add << Ids{Q, P} << Ids{Q, P};
        QTest::newRow("narrow a saved lookup without contacts")
            << std::optional(Ids{}) << Ids{Q, P} << LookupMode::Narrow << Ids{} << Ids{Q, P};
        // The walk covers all six contacts in the host's order; Q and S are found already, so P,
        // R, EndsWithP and StartsWithP follow.
        QTest::newRow("add to all contacts")
            << std::optional<Ids>() << Ids{S, Q} << LookupMode::Add
            << Ids{S, Q, P, R, EndsWithP, StartsWithP} << Ids{S, Q, P, R, EndsWithP, StartsWithP};
        // P is spelled across the joint of the two found IDs, but was not found.
        QTest::newRow("narrow tests whole IDs")
            << std::optional(Ids{P, R}) << Ids{EndsWithP, StartsWithP} << LookupMode::Narrow
            << Ids{} << Ids{EndsWithP, StartsWithP};
        // A search in the joined text of the found IDs would take P as present and lose it; it has
        // to be appended.
        QTest::newRow("add tests whole IDs")
            << std::optional(Ids{P}) << Ids{EndsWithP, StartsWithP} << LookupMode::Add
            << Ids{EndsWithP, StartsWithP, P} << Ids{EndsWithP, StartsWithP, P};
        // The lookup was set as S, Q, P, R but walks as P, R, Q, S; dropping Q leaves P, R, S.
        QTest::newRow("remove keeps the host's order of the others")
            << std::optional(Ids{S, Q, P, R}) << Ids{Q} << LookupMode::Remove << Ids{P, R, S}
            << Ids{Q};
        QTest::newRow("remove with nothing found gives the saved lookup again")
            << std::optional(saved) << Ids{} << LookupMode::Remove << Ids{P, R, Q} << Ids{};
        QTest::newRow("remove with no contact in common")
            << std::optional(saved) << Ids{S} << LookupMode::Remove << Ids{P, R, Q} << Ids{S};
        QTest::newRow("remove every saved contact")
            << std::optional(saved) << Ids{S, R, Q, P} << LookupMode::Remove << Ids{}
            << Ids{S, R, Q, P};
        QTest::newRow("remove from a saved lookup without contacts")
            << std::optional(Ids{}) << Ids{Q, P} << LookupMode::Remove << Ids{} << Ids{Q, P};
        QTest::newRow("remove from all contacts")
            << std::optional<Ids>() << Ids{S, Q, EndsWithP} << LookupMode::Remove
            << Ids{P, R, StartsWithP} << Ids{S, Q, EndsWithP};
        // A search in the joined text would remove P here, though it is not among the found IDs.
        QTest::newRow("remove tests whole IDs")
            << std::optional(Ids{P, R}) << Ids{EndsWithP, StartsWithP} << LookupMode::Remove
            << Ids{P, R} << Ids{EndsWithP, StartsWithP};
    }

    void combinesWithTheSavedLookup()
    {
        QFETCH(std::optional<Ids>, currentLookup);
        QFETCH(Ids, found);
        QFETCH(LookupMode, mode);
        QFETCH(Ids, expected);
        QFETCH(Ids, foundAfterwards);

        // This contact order is what the rows call the host's order; changing it changes the
        // expected lists.
        TestHost host(contentWith({P, R, Q, S, EndsWithP, StartsWithP}));
        saveLookup(host, currentLookup);
        auto database = host.openDatabase();
        auto contacts = database->Contact();

        IdString contactIds = idString(found);
        const IdString result = conditions::CombineWithCurrentLookup(
            contactIds, mode, *contacts, host::utf8FromPath(host.lookupFile()));
        QCOMPARE(result.ids(), expected);
        QCOMPARE(result.text(), idString(expected).text());
        QCOMPARE(contactIds.ids(), foundAfterwards);
    }

    // Replace needs neither the file nor the host: a missing file is no fault, a stale one is
    // left as it is.
    void replaceGivesTheFoundContactsAlone()
    {
        TestHost host(contentWith({P, Q, R}));
        auto database = host.openDatabase();
        auto contacts = database->Contact();
        IdString contactIds = idString({R, P});

        // Makes sure that the file is missing before the call, so that the same check after it
        // shows that Replace did not create one.
        QVERIFY(!fs::exists(host.lookupFile()));
        const std::string path = host::utf8FromPath(host.lookupFile());
        IdString result =
            conditions::CombineWithCurrentLookup(contactIds, LookupMode::Replace, *contacts, path);
        QCOMPARE(result.ids(), (Ids{R, P}));
        QVERIFY(!fs::exists(host.lookupFile()));

        // The stream is a temporary: it closes at the end of this statement, so the text is
        // written out before the call below.
        std::ofstream(host.lookupFile()) << "not a lookup\n";
        result = conditions::CombineWithCurrentLookup(contactIds, LookupMode::Replace, *contacts, path);
        QCOMPARE(result.ids(), (Ids{R, P}));
        QCOMPARE(contactIds.ids(), (Ids{R, P}));
        std::ifstream file(host.lookupFile());
        std::string line;
        std::getline(file, line);
        QCOMPARE(line, std::string("not a lookup"));
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestLookupCore)
#include "tst_LookupCore.moc"

#include "host/Fields.h"
#include "host/cmhost/CmHostConnector.h"
#include "host/cmhost/DatabaseFile.h"
#include "host/cmhost/Session.h"
#include "lookup/CollectContactsWithSales.h"
#include "lookup/CombineWithCurrentLookup.h"

#include "TestMain.h"

#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

using conditions::IdString;
using lookup::LookupMode;

namespace {

namespace fs = std::filesystem;

using Ids = std::vector<std::string>;

const std::string P = "PPPPPP000001";
const std::string Q = "QQQQQQ000002";
const std::string R = "RRRRRR000003";
const std::string S = "SSSSSS000004";
// Two IDs whose concatenation spells P across their joint.
const std::string EndsWithP = "AAAAAAPPPPPP";
// Joined they read AAAAAAPPPPPP000001BBBBBB: P starts at offset 6, which is no boundary between
// 12-character IDs.
const std::string StartsWithP = "000001BBBBBB";

IdString idString(const Ids& ids)
{
    IdString result;
    for (const auto& id : ids)
        result.add(id);
    return result;
}

// One sale is made per entry of `saleContacts`, so a contact named twice gets two sales.
cmhost::DatabaseContent contentWith(const Ids& contactIds, const Ids& saleContacts = {})
{
    cmhost::DatabaseContent content;
    for (const auto& id : contactIds)
        content.contacts.push_back({id, "Contact " + id, ""});
    int number = 0;
    for (const auto& contact : saleContacts) {
        cmhost::SaleRecord sale;
        char id[16];
        // Gives SALE00000001 for the first sale: 12 characters like the other IDs, and with the
        // closing null they fit the 16 bytes.
        std::snprintf(id, sizeof id, "SALE%08d", ++number);
        sale.id = id;
        sale.contact = contact;
        content.sales.push_back(sale);
    }
    return content;
}

// A running stand-in host in a folder of its own, with a database open.
class Host {
public:
    explicit Host(const cmhost::DatabaseContent& content)
    {
        if (!m_folder.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        const fs::path database = root() / "contacts.sqlite";
        // The file has to be there before the session can open it.
        cmhost::DatabaseFile::create(database, content);
        session().open(database);
    }

    fs::path root() const { return fs::path(m_folder.path().toStdString()); }
    // Sessions and connectors are made anew on each call; the shared session folder is what ties
    // them to the same host.
    cmhost::Session session() const { return cmhost::Session(root() / "session"); }
    fs::path savedLookupPath() const { return root() / "~currentLU.lku"; }

    // The current lookup saved as the program saves it at start.
    void saveLookup(const std::optional<Ids>& current)
    {
        // Tests for presence, not for content: an empty list sets a lookup without contacts, while
        // nullopt sets the lookup of all contacts.
        if (current)
            session().setLookup(*current);
        else
            session().setLookupAll();
        connector().createApplication()->SaveCurrentLookup(savedLookupPath().string());
    }

    std::shared_ptr<host::Database> database()
    {
        auto database = connector().createDatabase();
        database->OpenEx("");
        return database;
    }

private:
    cmhost::CmHostConnector connector() const
    {
        return cmhost::CmHostConnector(root() / "session");
    }

    // Removes the folder when the Host goes, so tests declare the Host first and their database
    // handles after it, to be released earlier.
    QTemporaryDir m_folder;
};

} // namespace

// QTest columns and QFETCH need these types known to Qt's meta-type system, and the macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Ids)
Q_DECLARE_METATYPE(std::optional<Ids>)
Q_DECLARE_METATYPE(LookupMode)

class TestLookupCore : public QObject {
    Q_OBJECT

private slots:
    void collectsEachContactOnceInOrderOfFirstSale()
    {
        // P's second sale must add nothing, and S, which has no sale, must stay out.
        Host host(contentWith({P, Q, R, S}, {P, Q, P, R}));
        auto database = host.database();
        auto sales = database->sales();
        // The scan starts from the first record wherever the cursor stands.
        while (!sales->isEOF())
            sales->MoveNext();
        const IdString contacts = lookup::collectContactsWithSales(*sales);
        QCOMPARE(contacts.text(), P + Q + R);
        QVERIFY(sales->isEOF());
    }

    void collectsNothingFromAnEmptySalesTable()
    {
        Host host(contentWith({P, Q}));
        auto database = host.database();
        QVERIFY(lookup::collectContactsWithSales(*database->sales()).empty());
    }

    // `expected` is what the call returns; `foundAfterwards` is what it leaves in the list passed
    // in. Add extends that list in place, Narrow leaves it as it was.
    void combinesWithTheSavedLookup_data()
    {
        QTest::addColumn<std::optional<Ids>>("currentLookup");
        QTest::addColumn<Ids>("found");
        QTest::addColumn<LookupMode>("mode");
        QTest::addColumn<Ids>("expected");
        QTest::addColumn<Ids>("foundAfterwards");

        // The host's contact order is P, R, Q, S: the saved lookup {Q, P, R} walks as P, R, Q.
        const Ids saved{Q, P, R};
        // Q and P stay in front; walking P, R, Q then appends just R, as the other two are already
        // there.
        QTest::newRow("add keeps the found order, then the saved others")
            << std::optional(saved) << Ids{Q, P} << LookupMode::Add << Ids{Q, P, R} << Ids{Q, P, R};
        // Walking P, R, Q and keeping what was found gives P, Q, although the found order was Q,
        // P.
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
        // A present but empty list, unlike the nullopt of "add to all contacts" below.
        QTest::newRow("add to a saved lookup without contacts")
            << std::optional(Ids{}) << Ids{Q, P} << LookupMode::Add << Ids{Q, P} << Ids{Q, P};
        QTest::newRow("narrow a saved lookup without contacts")
            << std::optional(Ids{}) << Ids{Q, P} << LookupMode::Narrow << Ids{} << Ids{Q, P};
        // Without a list the saved lookup holds all six contacts; S and Q lead, and the other four
        // follow in the host's order.
        QTest::newRow("add to all contacts")
            << std::optional<Ids>() << Ids{S, Q} << LookupMode::Add
            << Ids{S, Q, P, R, EndsWithP, StartsWithP} << Ids{S, Q, P, R, EndsWithP, StartsWithP};
        // P is spelled across the joint of the two found IDs, but was not found.
        QTest::newRow("narrow tests whole IDs")
            << std::optional(Ids{P, R}) << Ids{EndsWithP, StartsWithP} << LookupMode::Narrow
            << Ids{} << Ids{EndsWithP, StartsWithP};
        // A plain text search would find P in the joined IDs and wrongly leave it out; it has to
        // be appended.
        QTest::newRow("add tests whole IDs")
            << std::optional(Ids{P}) << Ids{EndsWithP, StartsWithP} << LookupMode::Add
            << Ids{EndsWithP, StartsWithP, P} << Ids{EndsWithP, StartsWithP, P};
    }

    void combinesWithTheSavedLookup()
    {
        QFETCH(std::optional<Ids>, currentLookup);
        QFETCH(Ids, found);
        QFETCH(LookupMode, mode);
        QFETCH(Ids, expected);
        QFETCH(Ids, foundAfterwards);

        // Contacts are created with R before Q, so the host's order differs from that of the saved
        // list and a mix-up of the two shows.
        Host host(contentWith({P, R, Q, S, EndsWithP, StartsWithP}));
        // Has to come before the call below, which reads the file.
        host.saveLookup(currentLookup);
        auto database = host.database();
        auto contacts = database->Contact();

        IdString contactIds = idString(found);
        const IdString result = lookup::CombineWithCurrentLookup(contactIds, mode, *contacts,
                                                                 host.savedLookupPath().string());
        QCOMPARE(result.ids(), expected);
        QCOMPARE(result.text(), idString(expected).text());
        QCOMPARE(contactIds.ids(), foundAfterwards);
    }

    // Replace needs neither the file nor the host: a missing file is no fault, a stale one is
    // left as it is.
    void replaceGivesTheFoundContactsAlone()
    {
        Host host(contentWith({P, Q, R}));
        auto database = host.database();
        auto contacts = database->Contact();
        // R before P is the reverse of the host's order, so a result taken from a walk over the
        // contacts would show.
        IdString contactIds = idString({R, P});

        QVERIFY(!fs::exists(host.savedLookupPath()));
        const std::string path = host.savedLookupPath().string();
        IdString result =
            lookup::CombineWithCurrentLookup(contactIds, LookupMode::Replace, *contacts, path);
        // The parentheses keep the preprocessor from splitting the macro's argument at the comma
        // inside the braces.
        QCOMPARE(result.ids(), (Ids{R, P}));
        QVERIFY(!fs::exists(host.savedLookupPath()));

        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the next call.
        std::ofstream(host.savedLookupPath()) << "not a lookup\n";
        result = lookup::CombineWithCurrentLookup(contactIds, LookupMode::Replace, *contacts, path);
        QCOMPARE(result.ids(), (Ids{R, P}));
        QCOMPARE(contactIds.ids(), (Ids{R, P}));
        std::ifstream file(host.savedLookupPath());
        std::string line;
        std::getline(file, line);
        QCOMPARE(line, std::string("not a lookup"));
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestLookupCore)
#include "tst_LookupCore.moc"

/*
 * Checks the sample generator purely in memory: SampleData::generate makes a content from two
 * sizes and a seed, and the tests look at the result without writing a database. Two contents are
 * compared through fingerprint, which flattens them to text. The larger sample of 300 contacts,
 * 900 sales and seed 1 serves the tests on import rules, on plausible figures and on the stored
 * properties. Those properties are then fed to SampleData::builtWith, which tells whether a
 * content came from given parameters.
 */
#include "SampleData.h"

#include "TestMain.h"

#include "host/ContactId.h"
#include "host/LocalDateTime.h"

#include <map>
#include <set>
#include <sstream>

using host::DatabaseContent;
using sampledata::SampleData;
using sampledata::SampleParameters;

namespace {

// Every value of the content in one text, so that two contents compare in one step.
std::string fingerprint(const DatabaseContent& content)
{
    // The properties are left out on purpose: they record the seed, so with them two seeds would
    // give different texts even if every contact and sale were equal.
    std::ostringstream out;
    const auto optional = [&out](const auto& value) {
        // The separator is written for a missing value too, so that each field keeps its place:
        // product A without a type gives "A||", type A without a product gives "|A|".
        if (value)
            out << *value;
        out << '|';
    };
    for (const auto& c : content.contacts)
        out << c.id << '|' << c.name << '|' << c.company << '\n';
    for (const auto& s : content.sales) {
        out << s.id << '|' << s.contact << '|';
        optional(s.product);
        optional(s.type);
        optional(s.competitor);
        optional(s.stage);
        optional(s.probability);
        optional(s.units);
        optional(s.amount);
        out << (s.close ? host::formatDateTime(*s.close) : "") << '\n';
    }
    for (const auto* list : {&content.products, &content.types, &content.competitors})
        for (const auto& item : *list)
            out << item << ';';
    return out.str();
}

// All three arguments have the same type, so a swapped pair still compiles; the order is contacts,
// sales, seed.
SampleParameters parameters(std::uint64_t contacts, std::uint64_t sales, std::uint64_t seed)
{
    SampleParameters result;
    result.contacts = contacts;
    result.sales = sales;
    result.seed = seed;
    return result;
}

} // namespace

class TestSampleData : public QObject {
    Q_OBJECT

private slots:
    void sameSeedGivesSameContent()
    {
        // Two separate calls, so that anything the first one left behind, such as an advanced
        // random state, would show up in the second.
        const auto first = SampleData::generate(parameters(300, 900, 1));
        const auto second = SampleData::generate(parameters(300, 900, 1));
        QCOMPARE(fingerprint(first), fingerprint(second));
    }

    void otherSeedGivesOtherContent()
    {
        // The sizes are equal on both sides, which leaves the seed as the one cause of a
        // difference.
        QVERIFY(fingerprint(SampleData::generate(parameters(300, 900, 1)))
                != fingerprint(SampleData::generate(parameters(300, 900, 2))));
    }

    void contactsDoNotDependOnTheNumberOfSales()
    {
        const auto few = SampleData::generate(parameters(50, 10, 3));
        const auto many = SampleData::generate(parameters(50, 500, 3));
        // Only the contacts are carried over; the other members stay empty, as the 10 and 500
        // sales would differ anyway.
        QCOMPARE(fingerprint({few.contacts, {}, {}, {}, {}, {}}),
                 fingerprint({many.contacts, {}, {}, {}, {}, {}}));
    }

    void hasTheSizesAskedFor()
    {
        // The two extremes: contacts without a single sale, and one contact that has to carry all
        // 40 sales.
        const auto content = SampleData::generate(parameters(7, 0, 5));
        QCOMPARE(content.contacts.size(), std::size_t(7));
        QVERIFY(content.sales.empty());
        QCOMPARE(SampleData::generate(parameters(1, 40, 5)).sales.size(), std::size_t(40));
    }

    // The sample is checked as imported data would be: IDs, uniqueness, contacts that exist.
    void passesTheImportChecks()
    {
        const auto content = SampleData::generate(parameters(300, 900, 1));
        std::set<std::string> contactIds;
        for (const auto& contact : content.contacts) {
            QVERIFY(host::ContactId::isWellFormed(contact.id));
            // The insertion reports false for an ID that is already in the set, which makes this
            // the check for repeats.
            QVERIFY(contactIds.insert(contact.id).second);
            QVERIFY(!contact.name.empty());
        }
        std::set<std::string> saleIds;
        for (const auto& sale : content.sales) {
            QVERIFY(host::ContactId::isWellFormed(sale.id));
            QVERIFY(saleIds.insert(sale.id).second);
            QVERIFY(contactIds.count(sale.contact));
        }
        // IDs count up from 1 in list order, as a letter and eleven digits, so the 900th sale ends
        // in 900.
        QCOMPARE(content.contacts.front().id, std::string("C00000000001"));
        QCOMPARE(content.sales.back().id, std::string("S00000000900"));
    }

    void looksLikeASalesTeamsData()
    {
        const auto content = SampleData::generate(parameters(300, 900, 1));
        // The usual probability of each stage. An open stage may stray from it by up to 10, so
        // Proposal allows 40 to 60; the two closed stages must match exactly.
        const std::map<std::string, double> stageProbability{
            {"Prospect", 10},   {"Qualified", 25},   {"Proposal", 50},
            {"Negotiation", 75}, {"Closed/Won", 100}, {"Closed/Lost", 0}};
        const std::set<std::string> products(content.products.begin(), content.products.end());
        const auto firstDay = host::makeDateTime(2025, 1, 1);
        const auto lastDay = host::makeDateTime(2026, 12, 31);
        std::map<std::string, int> salesPerContact;
        int noCompetitor = 0, noProduct = 0, noStage = 0, noClose = 0;
        for (const auto& sale : content.sales) {
            ++salesPerContact[sale.contact];
            // A missing value negates to true and adds 1, so these counters hold the number of
            // gaps.
            noCompetitor += !sale.competitor;
            noProduct += !sale.product;
            noClose += !sale.close;
            if (!sale.stage) {
                ++noStage;
                // A probability follows from a stage, so a sale without a stage must not have one.
                QVERIFY(!sale.probability);
            } else {
                // This has to come before the lookup below, because at() throws for an unknown
                // stage while the check names it and ends the test.
                QVERIFY2(stageProbability.count(*sale.stage), sale.stage->c_str());
                const double usual = stageProbability.at(*sale.stage);
                // Searching backwards from position 0 can match at the very start only, which
                // makes this a prefix test.
                const bool closed = sale.stage->rfind("Closed/", 0) == 0;
                QVERIFY(sale.probability);
                QVERIFY(closed ? *sale.probability == usual
                               : std::abs(*sale.probability - usual) <= 10);
            }
            if (sale.product)
                QVERIFY(products.count(*sale.product));
            if (sale.close)
                QVERIFY(*sale.close >= firstDay && *sale.close <= lastDay);
            if (sale.amount)
                QVERIFY(*sale.amount > 0);
        }
        // The bounds from here on are loose ones for this seed and these sizes; a change to the
        // generator may move the counts but should keep them inside.
        QVERIFY(noCompetitor > 100);
        QVERIFY(noProduct > 0 && noStage > 0 && noClose > 0);
        QVERIFY(salesPerContact.size() < content.contacts.size()); // some never bought
        int several = 0;
        // The average is 900 / 300 = 3 sales per contact, so more than 50 contacts must reach at
        // least the average.
        for (const auto& [contact, count] : salesPerContact)
            several += count >= 3;
        QVERIFY(several > 50);
        QVERIFY(content.types.size() >= 4 && content.competitors.size() >= 5);
        std::set<std::string> names, companies;
        for (const auto& contact : content.contacts) {
            names.insert(contact.name);
            companies.insert(contact.company);
        }
        // Names are unique, companies are shared: 300 contacts fall into 51 to 149 different
        // companies, where the empty company counts as one of them.
        QCOMPARE(names.size(), content.contacts.size());
        QVERIFY(companies.count("") && companies.size() > 50 && companies.size() < 150);
    }

    // Each row after the first changes one parameter by 1, so a parameter that builtWith ignored
    // would fail in its own row.
    void recordsItsParameters_data()
    {
        QTest::addColumn<quint64>("contacts");
        QTest::addColumn<quint64>("sales");
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<bool>("same");
        QTest::newRow("same") << quint64(300) << quint64(900) << quint64(1) << true;
        QTest::newRow("contacts") << quint64(301) << quint64(900) << quint64(1) << false;
        QTest::newRow("sales") << quint64(300) << quint64(901) << quint64(1) << false;
        QTest::newRow("seed") << quint64(300) << quint64(900) << quint64(2) << false;
    }

    void recordsItsParameters()
    {
        QFETCH(quint64, contacts);
        QFETCH(quint64, sales);
        QFETCH(quint64, seed);
        QFETCH(bool, same);
        // The stored side is the same in each row; only the parameters asked about come from the
        // table.
        const auto stored = SampleData::generate(parameters(300, 900, 1)).properties;
        const std::map<std::string, std::string> properties(stored.begin(), stored.end());
        QCOMPARE(SampleData::builtWith(properties, parameters(contacts, sales, seed)), same);
        // Without any recorded properties there is no match, even for the parameters of the "same"
        // row.
        QVERIFY(!SampleData::builtWith({}, parameters(contacts, sales, seed)));
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestSampleData)
#include "tst_SampleData.moc"

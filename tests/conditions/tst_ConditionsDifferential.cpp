#include "MemorySalesTable.h"

#include "conditions/ContactsMeetingConditions.h"
#include "host/Fields.h"

#include "QtSampleContent.h"
#include "TestMain.h"

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>

using conditions::ConditionSet;
using namespace sample;

namespace {

// IDs over two letters, so that one ID is often spelled across the joint of two others and many
// share long prefixes.
std::string twoLetterId(std::mt19937& random)
{
    std::string id(12, 'A');
    for (char& c : id)
        c = (random() & 1) ? 'B' : 'A';
    return id;
}

const std::vector<std::string> ItemTexts{"Widget", "Widget Pro", "Pro", "Closed/Won", "Closed",
                                         "Won",    "a~b",        "a",   "b",          ""};
const std::vector<double> Amounts{0, 9.99, 10, 15.5, 20, 20.01, 999999999, 1'500'000'000, -5};
const std::vector<std::string> Bounds{"",   "0",  "10",        "0010",
                                      "15", "20", "999999999", "99999999999999999999"};

template <typename T> const T& pick(std::mt19937& random, const std::vector<T>& from)
{
    return from[random() % from.size()];
}

std::vector<cmhost::SaleRecord> randomSales(std::mt19937& random)
{
    std::vector<std::string> contacts;
    for (int i = 0; i < 6; ++i)
        contacts.push_back(twoLetterId(random));
    std::set<std::string> saleIds;
    std::vector<cmhost::SaleRecord> sales;
    const int count = int(random() % 40);
    while (int(sales.size()) < count) {
        const std::string id = twoLetterId(random);
        if (!saleIds.insert(id).second)
            continue;
        Sale record = sale(id, pick(random, contacts));
        if (random() % 8)
            record.product(pick(random, ItemTexts));
        if (random() % 8)
            record.amount(pick(random, Amounts));
        if (random() % 8)
            record.close(2024, 3, 1 + unsigned(random() % 4), int(random() % 24), 30);
        sales.push_back(record);
    }
    return sales;
}

std::vector<std::string> randomItems(std::mt19937& random)
{
    std::set<std::string> items;
    const int count = 1 + int(random() % 4);
    for (int i = 0; i < count; ++i) {
        const std::string& text = pick(random, ItemTexts);
        items.insert(text.empty() ? "<<Empty>>" : text);
    }
    return {items.begin(), items.end()};
}

void randomCondition(std::mt19937& random, ConditionSet& conditions, std::size_t slot)
{
    switch (random() % 3) {
    case 0:
        conditions.strCondField[slot] = "Products";
        conditions.strCondItems[slot] = randomItems(random);
        conditions.booCondMatchAny[slot] = random() & 1;
        break;
    case 1:
        conditions.strCondField[slot] = "Amounts";
        conditions.strCondMin[slot] = pick(random, Bounds);
        conditions.strCondMax[slot] = pick(random, Bounds);
        break;
    default:
        conditions.strCondField[slot] = "Forecasted Close Dates";
        conditions.datCondFrom[slot] = host::makeDateTime(2024, 3, 1 + unsigned(random() % 4));
        conditions.datCondTo[slot] = host::makeDateTime(2024, 3, 1 + unsigned(random() % 4), 12);
    }
}

// The reference: each record tested on its own against the condition as a person states it.
class Reference {
public:
    explicit Reference(const std::vector<cmhost::SaleRecord>& sales) : m_sales(sales) {}

    std::vector<std::string> contacts(const ConditionSet& conditions) const
    {
        std::vector<std::string> result;
        std::set<std::string> seen;
        for (const auto& sale : m_sales) {
            bool meets = meetsCondition(conditions, 0, sale);
            if (conditions.intApplySecond == 1)
                meets = meets && meetsCondition(conditions, 1, sale);
            if (meets && seen.insert(sale.contact).second)
                result.push_back(sale.contact);
        }
        return result;
    }

private:
    static std::string productOf(const cmhost::SaleRecord& sale)
    {
        return sale.product.value_or("");
    }

    static std::set<std::string> fieldValues(const std::vector<std::string>& items)
    {
        std::set<std::string> values;
        for (const auto& item : items)
            values.insert(item == "<<Empty>>" ? "" : item);
        return values;
    }

    bool contactHasEvery(const std::string& contact, const std::set<std::string>& values) const
    {
        for (const auto& value : values) {
            bool found = false;
            for (const auto& sale : m_sales)
                found = found || (sale.contact == contact && productOf(sale) == value);
            if (!found)
                return false;
        }
        return true;
    }

    bool meetsCondition(const ConditionSet& c, std::size_t slot,
                        const cmhost::SaleRecord& sale) const
    {
        const std::string& field = c.strCondField[slot];
        if (field == "Products") {
            const auto values = fieldValues(c.strCondItems[slot]);
            if (!values.count(productOf(sale)))
                return false;
            return c.booCondMatchAny[slot] || values.size() == 1
                || contactHasEvery(sale.contact, values);
        }
        if (field == "Amounts") {
            if (!sale.amount)
                return false;
            const double min = c.strCondMin[slot].empty() ? 0 : std::stod(c.strCondMin[slot]);
            const bool capped = !c.strCondMax[slot].empty();
            return *sale.amount >= min
                && (!capped || *sale.amount <= std::stod(c.strCondMax[slot]));
        }
        if (!sale.close)
            return false;
        const auto day = std::chrono::floor<std::chrono::days>(*sale.close);
        return std::chrono::floor<std::chrono::days>(c.datCondFrom[slot]) <= day
            && day <= std::chrono::floor<std::chrono::days>(c.datCondTo[slot]);
    }

    const std::vector<cmhost::SaleRecord>& m_sales;
};

} // namespace

class TestConditionsDifferential : public QObject {
    Q_OBJECT

private slots:
    void theEngineAgreesWithTheReference_data()
    {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed : {1u, 2u, 3u, 4u})
            QTest::addRow("seed %u", seed) << seed;
    }

    void theEngineAgreesWithTheReference()
    {
        QFETCH(unsigned, seed);
        std::mt19937 random(seed);
        for (int run = 0; run < 100; ++run) {
            const auto sales = randomSales(random);
            ConditionSet conditions;
            randomCondition(random, conditions, 0);
            conditions.intApplySecond = std::int16_t(random() & 1);
            randomCondition(random, conditions, 1);
            const std::vector<std::string> expected = Reference(sales).contacts(conditions);

            MemorySalesTable table(sales);
            const auto found = conditions::contactsMeetingConditions(conditions, table).ids();
            if (found != expected) {
                qWarning("run %d: %zu contacts found, %zu expected", run, found.size(),
                         expected.size());
                QFAIL("the engine and the reference disagree");
            }
        }
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestConditionsDifferential)
#include "tst_ConditionsDifferential.moc"

#include "RandomLookups.h"

#include "host/LocalDateTime.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

using conditions::ConditionSet;

namespace {

const std::vector<std::string> ItemTexts{"Widget", "Widget Pro", "Pro", "Closed/Won", "Closed",
                                         "Won",    "a~b",        "a",   "b",          ""};
const std::vector<double> Amounts{0, 9.99, 10, 15.5, 20, 20.01, 999999999, 1'500'000'000, -5};
const std::vector<std::string> Bounds{"",   "0",  "10",        "0010",
                                      "15", "20", "999999999", "99999999999999999999"};

} // namespace

host::DatabaseContent RandomLookup::content() const
{
    host::DatabaseContent result;
    for (const std::string& id : contacts)
        result.contacts.push_back(sample::contact(id));
    result.sales = sales;
    return result;
}

RandomLookups::RandomLookups(unsigned seed, SecondMatch secondMatch)
    : m_random(seed), m_secondMatch(secondMatch)
{
}

RandomLookup RandomLookups::next()
{
    RandomLookup lookup;
    drawSales(lookup);
    drawCondition(lookup.conditions, 0);
    lookup.conditions.intApplySecond = std::int16_t(m_random() & 1);
    drawCondition(lookup.conditions, 1);
    // Drawn all the same, so that a seed gives the same tables and bounds either way.
    if (m_secondMatch == SecondMatch::AnyOnly)
        lookup.conditions.booCondMatchAny[1] = true;
    return lookup;
}

std::string RandomLookups::drawId()
{
    std::string id(12, 'A');
    for (char& c : id)
        c = (m_random() & 1) ? 'B' : 'A';
    return id;
}

void RandomLookups::drawSales(RandomLookup& lookup)
{
    std::vector<std::string> contacts;
    for (int i = 0; i < 6; ++i)
        contacts.push_back(drawId());
    for (const std::string& id : contacts) {
        if (std::find(lookup.contacts.begin(), lookup.contacts.end(), id) == lookup.contacts.end())
            lookup.contacts.push_back(id);
    }
    std::set<std::string> saleIds;
    const int count = int(m_random() % 40);
    while (int(lookup.sales.size()) < count) {
        const std::string id = drawId();
        if (!saleIds.insert(id).second)
            continue;
        sample::Sale record = sample::sale(id, pick(contacts));
        if (m_random() % 8)
            record.product(pick(ItemTexts));
        if (m_random() % 8)
            record.amount(pick(Amounts));
        if (m_random() % 8)
            record.close(2024, 3, 1 + unsigned(m_random() % 4), int(m_random() % 24), 30);
        lookup.sales.push_back(record);
    }
}

std::vector<std::string> RandomLookups::drawItems()
{
    std::set<std::string> items;
    const int count = 1 + int(m_random() % 4);
    for (int i = 0; i < count; ++i) {
        const std::string& text = pick(ItemTexts);
        items.insert(text.empty() ? "<<Empty>>" : text);
    }
    return {items.begin(), items.end()};
}

void RandomLookups::drawCondition(ConditionSet& conditions, std::size_t slot)
{
    switch (m_random() % 3) {
    case 0:
        conditions.strCondField[slot] = "Products";
        conditions.strCondItems[slot] = drawItems();
        conditions.booCondMatchAny[slot] = m_random() & 1;
        break;
    case 1:
        conditions.strCondField[slot] = "Amounts";
        conditions.strCondMin[slot] = pick(Bounds);
        conditions.strCondMax[slot] = pick(Bounds);
        break;
    default:
        conditions.strCondField[slot] = "Forecasted Close Dates";
        conditions.datCondFrom[slot] = host::makeDateTime(2024, 3, 1 + unsigned(m_random() % 4));
        conditions.datCondTo[slot] = host::makeDateTime(2024, 3, 1 + unsigned(m_random() % 4), 12);
    }
}

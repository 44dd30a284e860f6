/*
 * Generates a random sales table with two conditions, and gives the result in two forms: resolved
 * to real dates, or as the text of a conditions file. next() draws the sales first, then the
 * condition of slot 0, then that of slot 1. Every draw takes from the one generator m_random, so
 * adding, dropping or moving a draw changes all that follows for a seed. Days that count from
 * today stay as text in daysFromToday until resolvedConditions() or conditionsFile() merges them
 * into a copy, which leaves the lookup itself unchanged.
 */
#include "RandomLookups.h"

#include "conditionsfile/ConditionsFileText.h"
#include "conditionsfile/DatePeriod.h"
#include "conditionsfile/RelativeDay.h"
#include "host/LocalDateTime.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

using conditions::ConditionSet;
using namespace std::chrono;

namespace {

const std::vector<std::string> ItemTexts{"Widget", "Widget Pro", "Pro", "Closed/Won", "Closed",
                                         "Won",    "a~b",        "a",   "b",          ""};
const std::vector<double> Amounts{0, 9.99, 10, 15.5, 20, 20.01, 999999999, 1'500'000'000, -5};
const std::vector<std::string> Bounds{"",   "0",  "10",        "0010",
                                      "15", "20", "999999999", "99999999999999999999"};
const std::vector<std::string> Periods{"this month",   "last month",   "next month",
                                       "this quarter", "last quarter", "next quarter",
                                       "this year",    "last year",    "next year"};
// Days from today: the near ones often, some a month, a quarter or a year and more away.
const std::vector<int> Offsets{0, 1, 2, 3, 4, 30, 92, 400};

std::string dayText(local_days day)
{
    return host::formatDateTime(day);
}

} // namespace

host::DatabaseContent RandomLookup::content() const
{
    host::DatabaseContent result;
    for (const std::string& id : contacts)
        result.contacts.push_back(sample::contact(id));
    result.sales = sales;
    return result;
}

// Slots without an entry in daysFromToday keep the dates drawn for them. With today at 2024-03-10,
// "today-3" becomes 2024-03-07.
ConditionSet RandomLookup::resolvedConditions() const
{
    ConditionSet resolved = conditions;
    // A text that is not relative must be a fixed day, as dayText() writes it; value() throws on
    // anything else.
    const auto dayOf = [this](const std::string& text) -> host::LocalDateTime {
        if (const auto relative = conditionsfile::RelativeDay::parse(text))
            return relative->resolve(today);
        return host::parseDateTime(text).value();
    };
    for (std::size_t slot = 0; slot < daysFromToday.size(); ++slot) {
        if (!daysFromToday[slot])
            continue;
        const DaysFromToday& days = *daysFromToday[slot];
        if (days.period.empty()) {
            resolved.datCondFrom[slot] = dayOf(days.from);
            resolved.datCondTo[slot] = dayOf(days.to);
        } else {
            const auto period =
                conditionsfile::DatePeriod::parse(days.period).value().resolve(today);
            resolved.datCondFrom[slot] = period.first;
            resolved.datCondTo[slot] = period.last;
        }
    }
    return resolved;
}

std::string RandomLookup::conditionsFile() const
{
    nlohmann::ordered_json file = nlohmann::ordered_json::parse(
        conditionsfile::conditionsFileText(conditions));
    auto& written = file["conditions"];
    // Runs over the conditions in the written text, so days drawn for a slot that the text leaves
    // out are passed over.
    for (std::size_t slot = 0; slot < written.size(); ++slot) {
        if (!daysFromToday[slot])
            continue;
        const DaysFromToday& days = *daysFromToday[slot];
        // One condition that counts from today is enough to raise the version of the whole file.
        file["version"] = 2;
        if (days.period.empty()) {
            written[slot]["from"] = days.from;
            written[slot]["to"] = days.to;
        } else {
            // A period stands in place of the two days, so their keys must go.
            written[slot].erase("from");
            written[slot].erase("to");
            written[slot]["period"] = days.period;
        }
    }
    return file.dump(2);
}

RandomLookups::RandomLookups(unsigned seed, local_days today, SecondMatch secondMatch)
    : m_random(seed), m_today(today), m_secondMatch(secondMatch)
{
}

RandomLookup RandomLookups::next()
{
    RandomLookup lookup;
    lookup.today = m_today;
    drawSales(lookup);
    drawCondition(lookup, 0);
    // Slot 1 is filled even when this is 0, so a lookup can carry a second condition that is not
    // applied.
    lookup.conditions.intApplySecond = std::int16_t(m_random() & 1);
    drawCondition(lookup, 1);
    // Drawn all the same, so that a seed gives the same tables and bounds either way.
    if (m_secondMatch == SecondMatch::AnyOnly)
        lookup.conditions.booCondMatchAny[1] = true;
    return lookup;
}

// Twelve letters of two kinds give 4096 different IDs, so repeats do occur and callers must deal
// with them.
std::string RandomLookups::drawId()
{
    std::string id(12, 'A');
    for (char& c : id)
        c = (m_random() & 1) ? 'B' : 'A';
    return id;
}

// Gives -most to most, both included: for 4 the remainder is 0 to 8, less 4. The cast to int comes
// before the subtraction, which would wrap around in unsigned arithmetic.
int RandomLookups::drawOffset(int most)
{
    return int(m_random() % unsigned(2 * most + 1)) - most;
}

// Near today, or on or beside the first or last day of a month around it, or anywhere in the
// year and more around it.
local_days RandomLookups::drawCloseDay()
{
    switch (m_random() % 3) {
    case 0:
        return m_today + days{drawOffset(4)};
    case 1: {
        const year_month_day today{m_today};
        // Month arithmetic on year and month alone cannot produce a day that the month lacks. From
        // 2024-03-15 with offset -1 it gives February 2024, whose ends are the 1st and the 29th;
        // the last step then moves up to one day to either side, so February 29 can become March
        // 1.
        const year_month month = today.year() / today.month() + months{drawOffset(14)};
        const local_days end = (m_random() & 1) ? local_days{month / 1} : local_days{month / last};
        return end + days{drawOffset(1)};
    }
    default:
        return m_today + days{drawOffset(400)};
    }
}

void RandomLookups::drawSales(RandomLookup& lookup)
{
    std::vector<std::string> contacts;
    for (int i = 0; i < 6; ++i)
        contacts.push_back(drawId());
    // The lookup lists each contact once, in the order drawn. Sales pick from the undeduplicated
    // list, so an ID drawn twice is picked twice as often, and a contact may end up with no sale.
    for (const std::string& id : contacts) {
        if (std::find(lookup.contacts.begin(), lookup.contacts.end(), id) == lookup.contacts.end())
            lookup.contacts.push_back(id);
    }
    std::set<std::string> saleIds;
    // From 0 to 39 sales, so the table can be empty.
    const int count = int(m_random() % 40);
    while (int(lookup.sales.size()) < count) {
        const std::string id = drawId();
        // A repeated sale ID is drawn again and does not count towards the total.
        if (!saleIds.insert(id).second)
            continue;
        sample::Sale record = sample::sale(id, pick(contacts));
        // Each of the three fields is left unset in about one record of eight.
        if (m_random() % 8)
            record.product(pick(ItemTexts));
        if (m_random() % 8)
            record.amount(pick(Amounts));
        // Times run from 00:30 to 23:30, never on a full hour.
        if (m_random() % 8)
            record.close(drawCloseDay() + hours{m_random() % 24} + minutes{30});
        lookup.sales.push_back(record);
    }
}

std::vector<std::string> RandomLookups::drawItems()
{
    // The set sorts the items and drops repeats, so four draws can give fewer than four items, but
    // never none.
    std::set<std::string> items;
    const int count = 1 + int(m_random() % 4);
    for (int i = 0; i < count; ++i) {
        const std::string& text = pick(ItemTexts);
        // A condition names the empty product text by this marker.
        items.insert(text.empty() ? "<<Empty>>" : text);
    }
    return {items.begin(), items.end()};
}

// "today", "today+N", "today-N", or now and then a fixed day near today.
std::string RandomLookups::drawDayText()
{
    // One text in four is a fixed day, so a range can mix a fixed end with a relative one.
    if (m_random() % 4 == 0)
        return dayText(m_today + days{drawOffset(4)});
    const int offset = pick(Offsets);
    if (offset == 0)
        return "today";
    return ((m_random() & 1) ? "today+" : "today-") + std::to_string(offset);
}

// Only the first case writes dates into the conditions; the other two leave them to be resolved
// later. The two ends are drawn independently, so a range may run backwards, such as from today+4
// to today-4.
void RandomLookups::drawDates(RandomLookup& lookup, std::size_t slot)
{
    ConditionSet& conditions = lookup.conditions;
    conditions.strCondField[slot] = "Forecasted Close Dates";
    switch (m_random() % 3) {
    case 0:
        conditions.datCondFrom[slot] = m_today + days{drawOffset(4)};
        // The upper end is at noon, so sales at 11:30 and 12:30 on that day lie on either side of
        // it.
        conditions.datCondTo[slot] = m_today + days{drawOffset(4)} + hours{12};
        break;
    case 1:
        lookup.daysFromToday[slot] = DaysFromToday{drawDayText(), drawDayText(), {}};
        break;
    default:
        lookup.daysFromToday[slot] = DaysFromToday{{}, {}, pick(Periods)};
    }
}

void RandomLookups::drawCondition(RandomLookup& lookup, std::size_t slot)
{
    ConditionSet& conditions = lookup.conditions;
    switch (m_random() % 3) {
    case 0:
        conditions.strCondField[slot] = "Products";
        conditions.strCondItems[slot] = drawItems();
        conditions.booCondMatchAny[slot] = m_random() & 1;
        break;
    case 1:
        conditions.strCondField[slot] = "Amounts";
        // The bounds are independent too: either may be empty, and the minimum may exceed the
        // maximum, as with "20" and "10".
        conditions.strCondMin[slot] = pick(Bounds);
        conditions.strCondMax[slot] = pick(Bounds);
        break;
    default:
        drawDates(lookup, slot);
    }
}

/*
 * Works out a lookup's contacts by going through its sales in order and testing each against the
 * condition in slot 0 and, when it applies, slot 1. meetsCondition() decides products and amounts
 * itself and hands other fields to meetsDates(). Only the match-all product test looks beyond the
 * sale at hand, to the contact's other sales. The lookup is held by reference, so it must outlive
 * this object.
 */
#include "ReferenceLookup.h"

#include <chrono>

using conditions::ConditionSet;
using namespace std::chrono;

namespace {

std::string productOf(const host::SaleRecord& sale)
{
    return sale.product.value_or("");
}

std::set<std::string> fieldValues(const std::vector<std::string>& items)
{
    // A set, so an item listed twice counts once in the size test of meetsCondition().
    std::set<std::string> values;
    for (const auto& item : items)
        values.insert(item == "<<Empty>>" ? "" : item);
    return values;
}

// "today+30" is thirty days after today, "2024-03-01" that day.
local_days dayNamed(const std::string& text, local_days today)
{
    // Bare "today" has 5 characters and leaves nothing for stoi, which would throw. The sign is
    // part of the number: "today-7" gives -7.
    if (text.rfind("today", 0) == 0)
        return today + days{text.size() == 5 ? 0 : std::stoi(text.substr(5))};
    return floor<days>(host::parseDateTime(text).value());
}

// A period holds the days whose month, quarter or year, counted from the start of the calendar,
// is that of today, or the one before or after it.
bool inPeriod(local_days day, const std::string& period, local_days today)
{
    const auto space = period.find(' ');
    const std::string which = period.substr(0, space);
    const std::string unit = period.substr(space + 1);
    const int monthsLong = unit == "month" ? 1 : unit == "quarter" ? 3 : 12;
    const auto number = [monthsLong](local_days of) {
        const year_month_day date{of};
        // March 2024 is month 2024 * 12 + 3 - 1 = 24290, quarter 24290 / 3 = 8096 and year 24290 /
        // 12 = 2024. The count runs on across New Year, so in January 2024 (24288) "last month" is
        // December 2023 (24287).
        return (int(date.year()) * 12 + int(unsigned(date.month())) - 1) / monthsLong;
    };
    const int step = which == "last" ? -1 : which == "next" ? 1 : 0;
    return number(day) == number(today) + step;
}

} // namespace

Ids ReferenceLookup::contacts() const
{
    Ids result;
    std::set<std::string> seen;
    for (const auto& sale : m_lookup.sales) {
        bool meets = meetsCondition(0, sale);
        if (m_lookup.conditions.intApplySecond == 1)
            meets = meets && meetsCondition(1, sale);
        // The insert succeeds only the first time, so a contact with several matching sales is
        // listed once.
        if (meets && seen.insert(sale.contact).second)
            result.push_back(sale.contact);
    }
    return result;
}

bool ReferenceLookup::contactHasEvery(const std::string& contact,
                                      const std::set<std::string>& values) const
{
    // The values may be spread over sales: one with Widget and another with Gadget together
    // satisfy both.
    for (const auto& value : values) {
        bool found = false;
        for (const auto& sale : m_lookup.sales)
            found = found || (sale.contact == contact && productOf(sale) == value);
        if (!found)
            return false;
    }
    return true;
}

bool ReferenceLookup::meetsCondition(std::size_t slot, const host::SaleRecord& sale) const
{
    const ConditionSet& c = m_lookup.conditions;
    const std::string& field = c.strCondField[slot];
    if (field == "Products") {
        const auto values = fieldValues(c.strCondItems[slot]);
        // Even for match-all the sale itself must carry one of the values; an empty item list
        // therefore matches nothing.
        if (!values.count(productOf(sale)))
            return false;
        return c.booCondMatchAny[slot] || values.size() == 1
            || contactHasEvery(sale.contact, values);
    }
    if (field == "Amounts") {
        if (!sale.amount)
            return false;
        // An empty minimum counts as 0, so an amount of -5 fails without any bound entered, while
        // an empty maximum sets no limit.
        const double min = c.strCondMin[slot].empty() ? 0 : std::stod(c.strCondMin[slot]);
        const bool capped = !c.strCondMax[slot].empty();
        return *sale.amount >= min && (!capped || *sale.amount <= std::stod(c.strCondMax[slot]));
    }
    return sale.close && meetsDates(slot, floor<days>(*sale.close));
}

bool ReferenceLookup::meetsDates(std::size_t slot, local_days closeDay) const
{
    const auto& named = m_lookup.daysFromToday[slot];
    if (named && !named->period.empty())
        return inPeriod(closeDay, named->period, m_lookup.today);
    const local_days from = named ? dayNamed(named->from, m_lookup.today)
                                  : floor<days>(m_lookup.conditions.datCondFrom[slot]);
    const local_days to = named ? dayNamed(named->to, m_lookup.today)
                                : floor<days>(m_lookup.conditions.datCondTo[slot]);
    // Both ends are whole days and included, so a sale closed at 23:59 on the last day still
    // counts.
    return from <= closeDay && closeDay <= to;
}

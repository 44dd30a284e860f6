#pragma once

#include "SampleContent.h"

#include "conditions/ConditionSet.h"

#include <array>
#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <vector>

// A condition on the close dates as a file names it from the day it is read: `from` and `to`
// ("today-3", "today+30", or a fixed "2024-03-01"), or a `period` ("next quarter") instead.
struct DaysFromToday {
    std::string from;
    std::string to;
    std::string period;
};

// One generated lookup: a small sales table and a condition set to run on it.
struct RandomLookup {
    // Every contact the sales may name, each once, in the host's table order.
    Ids contacts;
    // In table order; some records lack a product, an amount or a close date.
    std::vector<host::SaleRecord> sales;
    // The conditions, except the days of a date condition that counts from today.
    conditions::ConditionSet conditions;
    // Per condition: the days it counts from today, where it does.
    std::array<std::optional<DaysFromToday>, conditions::ConditionSet::Slots> daysFromToday;
    // The day the conditions are read on.
    std::chrono::local_days today;

    // The host database holding these contacts and sales.
    host::DatabaseContent content() const;
    // The conditions as the run holds them once it has resolved the days counted from today.
    conditions::ConditionSet resolvedConditions() const;
    // The conditions file a script would write for them: version 2 where a condition counts from
    // today, else version 1. (Of a second condition on a list, the file can state "any" only.)
    std::string conditionsFile() const;
};

// Lookups drawn from a seed, for comparing a run with ReferenceLookup: the same seed and day give
// the same lookups. The IDs are spelt with two letters only, so that one ID often stands across
// the joint of two others and many share long prefixes; the values sit on and around the bounds
// that the conditions draw (fractions, leading zeros, 20 digits, a day's last hours), and the
// close dates around `today` and the first and last days of the months around it.
//
//     RandomLookups lookups(7, today);
//     const RandomLookup lookup = lookups.next();
//     FakeSalesTable table(lookup.sales);
//     auto set = lookup.resolvedConditions();
//     QCOMPARE(contactsMeetingConditions(set, table).ids(), ReferenceLookup(lookup).contacts());
class RandomLookups {
public:
    // What the second condition may ask of a list field: "any" item or "all" of them, or "any"
    // only (all that the conditions file can state for it).
    enum class SecondMatch { AnyOrAll, AnyOnly };

    RandomLookups(unsigned seed, std::chrono::local_days today,
                  SecondMatch secondMatch = SecondMatch::AnyOrAll);

    RandomLookup next();

private:
    void drawSales(RandomLookup& lookup);
    void drawCondition(RandomLookup& lookup, std::size_t slot);
    void drawDates(RandomLookup& lookup, std::size_t slot);
    std::string drawDayText();
    std::chrono::local_days drawCloseDay();
    int drawOffset(int most);
    std::vector<std::string> drawItems();
    std::string drawId();

    template <typename T> const T& pick(const std::vector<T>& from)
    {
        return from[m_random() % from.size()];
    }

    std::mt19937 m_random;
    std::chrono::local_days m_today;
    SecondMatch m_secondMatch;
};

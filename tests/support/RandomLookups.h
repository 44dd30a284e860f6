#pragma once

#include "SampleContent.h"

#include "conditions/ConditionSet.h"

#include <random>
#include <vector>

// One generated lookup: a small sales table and a condition set to run on it.
struct RandomLookup {
    // Every contact the sales may name, each once, in the host's table order.
    Ids contacts;
    // In table order; some records lack a product, an amount or a close date.
    std::vector<host::SaleRecord> sales;
    conditions::ConditionSet conditions;

    // The host database holding these contacts and sales.
    host::DatabaseContent content() const;
};

// Lookups drawn from a seed, for comparing a run with ReferenceLookup: the same seed gives the
// same lookups. The IDs are spelt with two letters only, so that one ID often stands across the
// joint of two others and many share long prefixes; the values sit on and around the bounds that
// the conditions draw (fractions, leading zeros, 20 digits, a day's last hours).
//
//     RandomLookups lookups(7);
//     const RandomLookup lookup = lookups.next();
//     FakeSalesTable table(lookup.sales);
//     QCOMPARE(contactsMeetingConditions(lookup.conditions, table).ids(),
//              ReferenceLookup(lookup.sales).contacts(lookup.conditions));
class RandomLookups {
public:
    // What the second condition may ask of a list field: "any" item or "all" of them, or "any"
    // only (all that the conditions file can state for it).
    enum class SecondMatch { AnyOrAll, AnyOnly };

    explicit RandomLookups(unsigned seed, SecondMatch secondMatch = SecondMatch::AnyOrAll);

    RandomLookup next();

private:
    void drawSales(RandomLookup& lookup);
    void drawCondition(conditions::ConditionSet& conditions, std::size_t slot);
    std::vector<std::string> drawItems();
    std::string drawId();

    template <typename T> const T& pick(const std::vector<T>& from)
    {
        return from[m_random() % from.size()];
    }

    std::mt19937 m_random;
    SecondMatch m_secondMatch;
};

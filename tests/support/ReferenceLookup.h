#pragma once

#include "SampleContent.h"

#include "conditions/ConditionSet.h"

#include <set>
#include <string>
#include <vector>

// The contacts a condition set finds, worked out the plain way: each record tested on its own
// against the conditions as a person states them, the contacts in the order of their first
// record that meets them. For comparing the engine with it on the fields that RandomLookups
// draws ("Products", "Amounts", "Forecasted Close Dates").
class ReferenceLookup {
public:
    explicit ReferenceLookup(const std::vector<host::SaleRecord>& sales) : m_sales(sales) {}

    Ids contacts(const conditions::ConditionSet& conditions) const;

private:
    bool meetsCondition(const conditions::ConditionSet& conditions, std::size_t slot,
                        const host::SaleRecord& sale) const;
    bool contactHasEvery(const std::string& contact, const std::set<std::string>& values) const;

    const std::vector<host::SaleRecord>& m_sales;
};

#pragma once

#include "RandomLookups.h"
#include "SampleContent.h"

#include <set>
#include <string>
#include <vector>

// The contacts a drawn lookup finds, worked out the plain way: each record tested on its own
// against the conditions as a person states them, the contacts in the order of their first
// record that meets them. For comparing the engine with it on the fields that RandomLookups
// draws ("Products", "Amounts", "Forecasted Close Dates", its days also counted from today).
class ReferenceLookup {
public:
    explicit ReferenceLookup(const RandomLookup& lookup) : m_lookup(lookup) {}

    Ids contacts() const;

private:
    bool meetsCondition(std::size_t slot, const host::SaleRecord& sale) const;
    bool meetsDates(std::size_t slot, std::chrono::local_days closeDay) const;
    bool contactHasEvery(const std::string& contact, const std::set<std::string>& values) const;

    const RandomLookup& m_lookup;
};

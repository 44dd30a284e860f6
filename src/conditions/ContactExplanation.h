#pragma once

#include "conditions/ConditionSet.h"
#include "conditions/RunMonitor.h"
#include "host/Table.h"
#include "host/Value.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace conditions {

// How one sales record of a contact fares against one condition of the lookup.
struct ConditionVerdict {
    // The field name, as the editor lists it.
    std::string field;
    // The value of the field that the condition tests; empty when the condition can pass no
    // record (a field name that is none of the eight, a list without items), which is not read.
    host::Value value;
    // For an all-items condition: the record holds one of the items and its contact has a record
    // for each of them.
    bool met = false;
};

struct RecordVerdict {
    std::string saleId;
    // One per applied condition, in their order; none for the all-contacts lookup.
    std::vector<ConditionVerdict> conditions;
    // Whether the record counts for the lookup: it meets every condition (any record does for
    // the all-contacts lookup).
    bool counts = false;
};

// Why a contact is or is not among the contacts that a lookup finds.
struct ContactExplanation {
    std::string contactId;
    // The contact's sales/opportunity records, in the table's order.
    std::vector<RecordVerdict> records;
    // Whether the lookup finds the contact: one of its records counts.
    bool found = false;
};

// One pass over the sales table, as the lookup's own: of each record it reads the contact, and of
// the records of `contactId` alone their own ID and each tested field. The monitor hears of the
// pass as the lookup's. `conditions` is null for the all-contacts lookup; else mutable, as the
// lookup's numeric conditions write their default bounds.
ContactExplanation explainContact(std::string_view contactId, ConditionSet* conditions,
                                  host::Table& sales, RunMonitor& monitor = unmonitored());

// Whether a walk of `contacts` from its first record meets `contactId`; it ends there. The
// monitor hears of it as the pass `pass`.
bool contactTableHolds(host::Table& contacts, std::string_view contactId, std::string_view pass,
                       RunMonitor& monitor = unmonitored());

} // namespace conditions

#pragma once

#include "conditions/ConditionSet.h"
#include "conditions/IdString.h"
#include "conditions/RunMonitor.h"
#include "host/Table.h"

namespace conditions {

// The contacts whose sales records meet the conditions: slot 0 and, when intApplySecond is 1,
// slot 1, both on one and the same record; each contact once, in the order of its first such
// record in the table. Mutable: the numeric evaluator writes default bounds.
//
// One pass over the sales table, which the monitor hears of as "Checking the condition" (one
// condition) or "Checking the conditions" (two); none when a condition can pass no record (a
// field name that is none of the eight, a list condition without items). Of each record it reads
// the first condition's field, the second's only where the first passes (an all-items condition's
// always), and the contact only where the record counts (see collectMeeting).
IdString contactsMeetingConditions(ConditionSet& conditions, host::Table& sales,
                                   RunMonitor& monitor = unmonitored());

} // namespace conditions

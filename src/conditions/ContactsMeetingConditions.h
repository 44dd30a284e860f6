#pragma once

#include "conditions/ConditionSet.h"
#include "conditions/IdString.h"
#include "conditions/RunMonitor.h"
#include "host/Table.h"

namespace conditions {

// The contacts whose sales records meet the conditions: slot 0 and, when intApplySecond is 1,
// slot 1, intersected, mapped to contacts. Mutable: the numeric evaluator writes default bounds.
//
// The passes, as the monitor hears of them: "Checking the condition" (one condition) or
// "Checking condition 1 of 2" and "Checking condition 2 of 2", each scan of an all-items
// condition with " (scan k of n)" added; then "Finding the contacts".
IdString contactsMeetingConditions(ConditionSet& conditions, host::Table& sales,
                                   RunMonitor& monitor = unmonitored());

} // namespace conditions

#pragma once

#include "conditions/ConditionSet.h"
#include "conditions/IdString.h"
#include "conditions/SalesPass.h"
#include "conditions/TableReader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace conditions {

// The condition in `slot` as a test of one sales record, by its field name; nothing when it can
// pass no record (a field name that is none of the eight, or a list condition without items).
// Mutable, since a numeric condition writes its default bound back.
std::optional<RecordCondition> SlotCondition(ConditionSet& conditions, std::size_t slot);

// Each evaluator below is one pass over the sales table with the slot's record test, collecting
// the IDs of the records that meet it.

// The sales records that meet the condition in `slot`, by its field name: the sale-ID string of
// the slot. A field name that is none of the eight gives the empty text without a scan. Mutable,
// since a numeric condition writes its default bound back.
IdString EvaluateCondition(ConditionSet& conditions, std::size_t slot, TableReader& sales);

// "Forecasted Close Dates": the records whose close date falls on a day from datCondFrom to
// datCondTo, both included. One scan.
IdString EvalDateCondition(const ConditionSet& conditions, std::size_t slot, TableReader& sales);

// "Probabilities", "Units", "Amounts": the records whose field lies from strCondMin to strCondMax,
// both included. An empty minimum is 0 and is written back as "0"; an empty maximum means no
// upper bound and stays "". One scan.
IdString EvalNumericCondition(ConditionSet& conditions, std::int16_t field, std::size_t slot,
                              TableReader& sales);

// "Products", "Types", "Competitors", "Sales Stages": no scan without items, EvalSingleItem for
// one, EvalMultiItem for several. "<<Empty>>" stands for the empty field value.
IdString EvalListCondition(const ConditionSet& conditions, std::int16_t field, std::size_t slot,
                           TableReader& sales);

// The records whose field is exactly `item` ("" for an empty field). One scan.
IdString EvalSingleItem(const std::string& item, std::int16_t field, TableReader& sales);

// Any-item mode (`matchAny`): the records whose field is exactly one of `items`; one scan.
// All-items mode: the records whose field is one of `items` and whose contact has, for every item,
// a record with that value; one scan as well, which reads the contact of every record whose field
// is one of the items.
IdString EvalMultiItem(const std::vector<std::string>& items, std::int16_t field, bool matchAny,
                       TableReader& sales);

} // namespace conditions

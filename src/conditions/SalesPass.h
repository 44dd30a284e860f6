#pragma once

#include "conditions/IdString.h"
#include "conditions/RecordTest.h"
#include "conditions/TableReader.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace conditions {

// A condition as a test of one sales record, for a pass that reads each record once.
struct RecordCondition {
    // The sales field that the condition tests.
    std::int16_t field = 0;
    // One test: the record passes when its field passes it. Several (one per item) with
    // everyItem: the record passes when its field equals one of the items and its contact has,
    // for each item, some record whose field equals that item.
    std::vector<std::unique_ptr<RecordTest>> tests;
    bool everyItem = false;
};

// One pass over the sales table: the field `collectedField` (1 the record's own ID, 25 its
// contact's) of every record that meets every one of `conditions`, each value once, in the order
// in which the pass first meets it.
//
// Of each record the pass reads only what its tests need, each field at most once, in the order
// of the conditions: a condition's field only while the record has met the conditions before it
// (an every-item condition's field always, since its contacts count whatever the record's other
// fields), the contact where an every-item condition's item matches, and the collected field
// only of a record that meets them all. The monitor hears of one pass, the task the caller began.
IdString collectMeeting(std::span<const RecordCondition> conditions, std::int16_t collectedField,
                        TableReader& sales);

} // namespace conditions

#pragma once

#include "conditions/RunMonitor.h"
#include "host/DropDownListTable.h"
#include "host/LocalDateTime.h"
#include "host/Table.h"

#include <cstdint>
#include <string>
#include <vector>

namespace conditions {

// What choosing a field puts into the condition editor's panel, read live from the host.

// The entries of a list field's list for one of the host's drop-down lists (`scope`: 1 products,
// 2 types, 3 competitors): every item of that list, in the host's order, however many there are,
// then "<<Empty>>".
std::vector<std::string> dropDownListEntries(host::DropDownListTable& lists, std::int16_t scope);

// The entries of the sales-stage list, from one pass over the whole sales table: every distinct
// non-empty stage, once, in the order first read (stages compare exactly), then "Closed/Won",
// "Lost" and "<<Empty>>", none of which is listed twice. The monitor hears of the pass as
// "Reading the sales stages", and may stop it (RunStopped).
std::vector<std::string> salesStageEntries(host::Table& sales,
                                           RunMonitor& monitor = unmonitored());

// The default range of the date field: from `now`, to the last day of now's month (at midnight).
struct DateRange {
    host::LocalDateTime from;
    host::LocalDateTime to;
};
DateRange defaultCloseDateRange(host::LocalDateTime now);

} // namespace conditions

#pragma once

#include "conditions/IdString.h"
#include "conditions/RunMonitor.h"
#include "host/Table.h"

namespace conditions {

// One scan of the host's sales table: the contact of every sales/opportunity record, each once,
// in the order in which its first record comes in the table. The monitor hears of one pass,
// "Reading sales/opportunity records".
conditions::IdString collectContactsWithSales(host::Table& sales,
                                              RunMonitor& monitor = unmonitored());

} // namespace conditions

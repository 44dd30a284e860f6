#pragma once

#include "conditions/IdString.h"
#include "conditions/RunMonitor.h"
#include "host/Table.h"

namespace conditions {

// One scan of the host's whole contact table (field 1 the contact ID): every ID of `contactIds`
// must be among its contacts. The first one that is not, in the order of `contactIds`, is fault
// 440, as the host itself would report it when it got the ID; a second scan finds which one. The
// monitor hears of the task "Checking the contacts found".
void requireKnownContacts(const IdString& contactIds, host::Table& contacts,
                          RunMonitor& monitor = unmonitored());

} // namespace conditions

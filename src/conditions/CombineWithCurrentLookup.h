#pragma once

#include "conditions/IdString.h"
#include "conditions/LookupMode.h"
#include "conditions/LookupOutcome.h"
#include "conditions/RunMonitor.h"
#include "host/ContactTable.h"

#include <string>

namespace conditions {

// Joins the contacts a run found with the lookup that the host saved at start in
// `savedLookupPath`, as `mode` says, and gives the contact IDs the host is to show.
//
// Replace gives `contactIds` as they came, without a host call (the saved file is not needed).
// Add, Narrow and Remove have the host load the saved lookup into `contacts` and walk it in the
// host's contact order: Add appends each contact not yet in `contactIds` to `contactIds` itself
// and gives the extended IDs; Narrow gives the saved contacts that are also in `contactIds`,
// Remove those that are not, both in the host's order and leaving `contactIds` unchanged. The monitor hears of the walk as one pass,
// "Reading the current lookup".
conditions::IdString CombineWithCurrentLookup(conditions::IdString& contactIds, LookupMode mode,
                                              host::ContactTable& contacts,
                                              const std::string& savedLookupPath,
                                              RunMonitor& monitor = unmonitored());

// The same, with the figures of the outcome: how many contacts were found, and how many the saved
// lookup holds (counted on the same walk: no host call more).
LookupOutcome combineWithCurrentLookupCounted(IdString contactIds, LookupMode mode,
                                              host::ContactTable& contacts,
                                              const std::string& savedLookupPath,
                                              RunMonitor& monitor = unmonitored());

} // namespace conditions

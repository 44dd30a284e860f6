#pragma once

#include "conditions/IdString.h"
#include "conditions/TableReader.h"

namespace conditions {

// The sales records in both slot results, in the order of the shorter one; of two equally long
// results, in the order of the second. Empty when either is. No host call.
IdString IntersectConditions(const IdString& first, const IdString& second);

// One full scan: the contact of every record in `saleIds`, each once, in the order in which the
// scan first meets one of its records. The contact is read only for the records in `saleIds`.
IdString SalesToContacts(const IdString& saleIds, TableReader& sales);

} // namespace conditions

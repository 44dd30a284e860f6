#pragma once

#include "conditions/LookupOutcome.h"

#include <QString>

namespace lookup {

// What OK would do with a lookup that Find has collected, in a line for the main dialog: how many
// contacts were found and what the new view would show, for example
// "132 contacts found. Replace lookup: the new view will show 132 contacts."
QString findResultText(const conditions::LookupOutcome& outcome);

// The line once the choice has changed since Find: OK no longer reuses what Find read.
QString changedSinceFindText();

} // namespace lookup

#pragma once

#include "conditions/ConditionSet.h"

#include <string>

namespace conditionsfile {

// The text of a conditions file (see ConditionsFile.h) that holds the applied conditions of
// `set`: the first, and the second when it applies, each with exactly the fields of its kind.
// The days of a date condition are written as the record names them: counted from today where it
// keeps that form (version 2), otherwise as days (a time of day in the record is left out, as the
// run leaves it out). A file whose days are all fixed is version 1, which a program reading
// version 1 reads the same. Reading the text on the day the record's days were resolved gives
// back what the record holds for those conditions; on another day, the days counted from it.
//
// The applied conditions must name fields (as Done stores them); texts must be UTF-8, as JSON's
// are. Otherwise it throws std::invalid_argument.
std::string conditionsFileText(const conditions::ConditionSet& set);

} // namespace conditionsfile

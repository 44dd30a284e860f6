#pragma once

#include "conditions/ConditionSet.h"

#include <string>

namespace conditions {

// The text of a conditions file (see ConditionsFile.h) that holds the applied conditions of
// `set`: the first, and the second when it applies, each with exactly the fields of its kind.
// Version 1, with the days of a date condition as days (a time of day in the record is left out,
// as the run leaves it out): a file that a program reading version 1 reads the same. Reading the
// text gives back what the record holds for those conditions.
//
// The applied conditions must name fields (as Done stores them); texts must be UTF-8, as JSON's
// are. Otherwise it throws std::invalid_argument.
std::string conditionsFileText(const ConditionSet& set);

} // namespace conditions

#pragma once

#include "conditions/ConditionSet.h"
#include "conditions/IdString.h"
#include "conditions/LookupMode.h"
#include "conditions/RunMonitor.h"
#include "host/ContactTable.h"
#include "host/Database.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// One kind of run the benchmark times: the all-contacts lookup or a set of conditions, combined
// with the saved lookup as `mode` says.
struct ConditionCase {
    std::string name;
    std::string choice; // what the case asks for, as the output states it
    std::optional<conditions::ConditionSet> conditions; // none: every contact with sales
    conditions::LookupMode mode = conditions::LookupMode::Replace;

    // The run as the main dialog's OK makes it, from fetching the sales table to the combined
    // contact IDs.
    conditions::IdString run(host::Database& database, host::ContactTable& contacts,
                             const std::string& savedLookupFile,
                             conditions::RunMonitor& monitor = conditions::unmonitored()) const;
};

// Every case, in the order of the output; the items are those of the sample database.
const std::vector<ConditionCase>& conditionCases();
// The case of that name; std::invalid_argument for another.
const ConditionCase& conditionCase(std::string_view name);

} // namespace bench

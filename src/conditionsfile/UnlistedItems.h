#pragma once

#include "conditions/ConditionSet.h"
#include "host/DropDownListTable.h"

#include <cstddef>
#include <string>
#include <vector>

namespace conditionsfile {

// An item of a list condition that the host's drop-down list for its field does not hold: most
// often a misspelling, which would otherwise find nothing and look like a genuine empty result.
struct UnlistedItem {
    std::size_t slot; // 0 for the first condition, 1 for the second
    std::string field;
    std::string item;

    friend bool operator==(const UnlistedItem&, const UnlistedItem&) = default;
};

// The items of the applied "Products", "Types" and "Competitors" conditions of `set` that the
// host's lists (as the editor lists them, "<<Empty>>" included) do not hold, in the order of the
// conditions and their items. Each list is read once. Sales stages are not checked: their list
// is the stages that records hold now, so a stage missing from it is no mistake.
std::vector<UnlistedItem> itemsNotInHostLists(const conditions::ConditionSet& set,
                                              host::DropDownListTable& lists);

// `condition 1: "Widgit" is not in the host's Products list`.
std::string describe(const UnlistedItem& unlisted);

} // namespace conditionsfile

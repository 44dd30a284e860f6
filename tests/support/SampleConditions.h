#pragma once

#include "conditions/ConditionSet.h"
#include "host/LocalDateTime.h"

#include <string>
#include <vector>

// Conditions as the editor's Done stores them, for tests of the runs that evaluate them:
//
//     using namespace sample;
//     ConditionSet set = withSecondList(listCondition("Products", {"Widget"}), "Types", {"New"});
namespace sample {

// A first condition on a list field; `matchAny` false is "all items".
conditions::ConditionSet listCondition(const std::string& field, std::vector<std::string> items,
                                       bool matchAny = true);
// A first condition on the close dates.
conditions::ConditionSet dateCondition(host::LocalDateTime from, host::LocalDateTime to);
// A first condition on a numeric field, with the bounds as the boxes hold them.
conditions::ConditionSet numericCondition(const std::string& field, const std::string& min,
                                          const std::string& max);
// `set` with a second condition on a list field applied (any item, as the editor allows).
conditions::ConditionSet withSecondList(conditions::ConditionSet set, const std::string& field,
                                        std::vector<std::string> items);

} // namespace sample

#pragma once

#include "conditions/ContactExplanation.h"
#include "conditions/LookupMode.h"

#include <nlohmann/json.hpp>

#include <string>

namespace cli {

// A contact explained for `orvalen lookup --explain`: its records against the conditions, and
// what the lookup current at start and the mode make of it.
struct ExplainedContact {
    conditions::ContactExplanation explanation;
    bool inCurrentLookup = false;
    conditions::LookupMode mode = conditions::LookupMode::Replace;

    // Whether the host would show the contact in the new view under the mode.
    bool wouldShow() const;
};

// For a person, a line each:
//   contact C00000000001
//   sales record S00000000001: condition 1, Products "Widget": met
//   found: yes
//   in the current lookup: no
//   shown with --mode narrow: no
std::string explanationText(const ExplainedContact& contact);

// The same as one JSON object: {"contact": ..., "mode": ..., "records": [{"id": ...,
// "conditions": [{"condition": 1, "field": ..., "value": ..., "met": ...}], "counts": ...}],
// "found": ..., "in_current_lookup": ..., "would_show": ...}.
nlohmann::ordered_json explanationJson(const ExplainedContact& contact);

} // namespace cli

#pragma once

#include "SampleConditions.h"
#include "QtSampleContent.h"

#include "conditions/ConditionSet.h"
#include "conditions/LookupMode.h"

#include <QByteArray>
#include <QMetaType>

#include <optional>
#include <string>
#include <vector>

// What a lookup is asked for: every contact with sales (no conditions), or conditions.
using LookupConditions = std::optional<conditions::ConditionSet>;
Q_DECLARE_METATYPE(LookupConditions)
Q_DECLARE_METATYPE(conditions::LookupMode)

// Samples for the command line's tests, and the conditions file that a script would write for a
// condition set.
namespace lookupsample {

// A contact without sales/opportunity records, after P, Q, R and S in the host's order.
inline const std::string T = "TTTTTT000005";

// Contacts P, Q, R, S, T in this order, and sales whose fields tell the conditions apart:
//   sale  contact product     type     competitor stage       prob units amount      close
//   S1    Q       Widget      New      ""         Prospect    50   3     1200.5      2024-02-29 23:30
//   S2    P       Gadget      Renewal  Rival Co   Closed/Won  90   1     99          2024-03-01
//   S3    R       Widget Pro  (none)   Rival Co   (none)      10   2.5   1500000000  2023-12-31
//   S4    Q       Gadget      New      (none)     Lost        20   (none)(none)      2024-03-15
//   S5    S       Widget      Renewal  Other      Prospect    (none) 10  5           (none)
// and the host's lists: products Widget, Gadget, Widget Pro; types New, Renewal; competitors
// Rival Co, Other.
host::DatabaseContent salesOfFiveContacts();
// The lookup current at start in the tests that combine: T and Q (Q before T in the host's order).
Ids currentLookup();

// The conditions file for `set`, as "Save Conditions As..." writes it: its applied conditions with
// exactly the fields of their kinds.
QByteArray conditionsFileFor(const conditions::ConditionSet& set);

} // namespace lookupsample

#pragma once

#include "conditions/IdString.h"
#include "conditions/TableReader.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace conditions {

// The operators of MatchSales, by name.
namespace operators {
inline constexpr std::string_view Equals = "Equals"; // value: the item, "" for empty
inline constexpr std::string_view Includes = "Includes"; // values: the items
inline constexpr std::string_view Between = "Between"; // value: "low~high", digits
inline constexpr std::string_view BetweenDate = "BetweenDate"; // value: "yyyy-mm-dd~yyyy-mm-dd"
} // namespace operators

// One full scan of the sales table: every record whose field `field` passes the operator's test
// gives the value of its field `collectedField` (1 its own ID, 25 its contact's), each once, in
// the order in which the scan first meets it.
//
// The table is rewound before the operator is looked at; an operator name that is none of the
// four (exactly, case included) gives the empty result. What each operator passes:
//   Equals       the field's text equals the item; an empty field equals "" only.
//   Includes     the field's text equals one of the items; an empty field passes when "" is one.
//   Between      the field's number lies within low and high, both included, compared exactly;
//                "" as high means no upper bound, "" as low means 0. An empty field never passes.
//   BetweenDate  the field's calendar day lies within the two days, both included, whatever the
//                time of day. An empty field never passes.
IdString MatchSales(TableReader& sales, std::int16_t field, std::string_view operatorName,
                    std::span<const std::string> values, std::int16_t collectedField);
// The same with one value text, for the operators that take one.
IdString MatchSales(TableReader& sales, std::int16_t field, std::string_view operatorName,
                    std::string_view valueText, std::int16_t collectedField);

} // namespace conditions

/*
 * Wraps one operator's test in a one-element condition list for collectMeeting to scan with; the
 * single-text overload forwards to the span one.
 */
#include "conditions/MatchSales.h"

#include "conditions/SalesPass.h"

namespace conditions {

IdString MatchSales(TableReader& sales, std::int16_t field, std::string_view operatorName,
                    std::span<const std::string> values, std::int16_t collectedField)
{
    RecordCondition condition;
    condition.field = field;
    condition.tests.push_back(RecordTest::forOperator(operatorName, values));
    // collectMeeting calls through this pointer without checking it, so an unknown operator's null
    // must stop here.
    if (!condition.tests.front()) {
        sales.rewind();
        return {};
    }
    return collectMeeting(std::span(&condition, 1), collectedField, sales);
}

IdString MatchSales(TableReader& sales, std::int16_t field, std::string_view operatorName,
                    std::string_view valueText, std::int16_t collectedField)
{
    const std::string value(valueText);
    return MatchSales(sales, field, operatorName, std::span(&value, 1), collectedField);
}

} // namespace conditions

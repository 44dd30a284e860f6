#include "conditions/MatchSales.h"

#include "conditions/RecordTest.h"

namespace conditions {

IdString MatchSales(TableReader& sales, std::int16_t field, std::string_view operatorName,
                    std::span<const std::string> values, std::int16_t collectedField)
{
    const auto test = RecordTest::forOperator(operatorName, values);
    IdString result;
    if (!test) {
        sales.rewind();
        return result;
    }
    sales.scan([&](host::Table& table) {
        if (test->passes(table.Data(field)))
            result.add(table.Data(collectedField).toText());
    });
    return result;
}

IdString MatchSales(TableReader& sales, std::int16_t field, std::string_view operatorName,
                    std::string_view valueText, std::int16_t collectedField)
{
    const std::string value(valueText);
    return MatchSales(sales, field, operatorName, std::span(&value, 1), collectedField);
}

} // namespace conditions

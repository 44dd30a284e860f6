#include "conditions/MatchSales.h"

#include "conditions/RecordTest.h"

namespace conditions {

IdString MatchSales(TableReader& sales, std::int16_t field, std::string_view operatorName,
                    std::span<const std::string> values, std::int16_t collectedField)
{
    sales.rewind();
    const auto test = RecordTest::forOperator(operatorName, values);
    IdString result;
    if (!test)
        return result;
    host::Table& table = sales.table();
    while (!table.isEOF()) {
        if (test->passes(table.Data(field)))
            result.add(table.Data(collectedField).toText());
        sales.recordRead();
        table.MoveNext();
    }
    return result;
}

IdString MatchSales(TableReader& sales, std::int16_t field, std::string_view operatorName,
                    std::string_view valueText, std::int16_t collectedField)
{
    const std::string value(valueText);
    return MatchSales(sales, field, operatorName, std::span(&value, 1), collectedField);
}

} // namespace conditions

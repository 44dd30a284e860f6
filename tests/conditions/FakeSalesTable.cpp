#include "FakeSalesTable.h"

#include "host/Fault.h"
#include "host/Fields.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {

namespace f = host::field;

constexpr std::array<std::int16_t, 10> SalesFields{
    f::SaleId, f::SaleContactId, f::Probability, f::CloseDate, f::Units,
    f::Amount, f::SalesStage,    f::Product,     f::Type,      f::Competitor};

template <typename T, typename Make>
void put(FakeSalesTable::Record& record, std::int16_t field, const std::optional<T>& value,
         Make make)
{
    if (value)
        record[field] = make(*value);
}

FakeSalesTable::Record recordOf(const host::SaleRecord& sale)
{
    using host::Value;
    FakeSalesTable::Record record{{f::SaleId, Value::fromText(sale.id)},
                                    {f::SaleContactId, Value::fromText(sale.contact)}};
    put(record, f::Product, sale.product, Value::fromText);
    put(record, f::Type, sale.type, Value::fromText);
    put(record, f::Competitor, sale.competitor, Value::fromText);
    put(record, f::SalesStage, sale.stage, Value::fromText);
    put(record, f::Probability, sale.probability, Value::fromNumber);
    put(record, f::Units, sale.units, Value::fromNumber);
    put(record, f::Amount, sale.amount, Value::fromNumber);
    put(record, f::CloseDate, sale.close, Value::fromDate);
    return record;
}

} // namespace

FakeSalesTable::FakeSalesTable(const std::vector<host::SaleRecord>& sales)
{
    for (const auto& sale : sales)
        m_records.push_back(recordOf(sale));
}

void FakeSalesTable::MoveNext()
{
    if (isEOF())
        throw host::Fault(host::Fault::HostCallFailed, "No current record");
    ++m_position;
}

host::Value FakeSalesTable::Data(std::int16_t field)
{
    if (std::find(SalesFields.begin(), SalesFields.end(), field) == SalesFields.end())
        throw host::Fault(host::Fault::HostCallFailed,
                          "Invalid field number " + std::to_string(field));
    if (isEOF())
        throw host::Fault(host::Fault::HostCallFailed, "No current record");
    const Record& record = m_records[m_position];
    const auto found = record.find(field);
    return found == record.end() ? host::Value() : found->second;
}

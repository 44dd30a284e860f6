/*
 * Plays a sales table from memory. The constructor turns sale records into maps from field number
 * to value; a scan then runs from MoveFirst through Data and MoveNext until isEOF. The position
 * counts steps of the scan, and current() translates it into a record by the order in force for
 * that scan. The scan counter and the map of orders therefore work together.
 */
#include "FakeSalesTable.h"

#include "host/Fault.h"
#include "host/Fields.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

namespace f = host::field;

constexpr std::array<std::int16_t, 10> SalesFields{
    f::SaleId, f::SaleContactId, f::Probability, f::CloseDate, f::Units,
    f::Amount, f::SalesStage,    f::Product,     f::Type,      f::Competitor};

// A missing value leaves no entry in the record, and Data later answers with an empty Value.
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

void FakeSalesTable::MoveFirst()
{
    ++m_scansStarted;
    m_position = 0;
}

void FakeSalesTable::reorderFromScan(int scan, std::vector<std::size_t> order)
{
    std::vector<std::size_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // Sorted, a full order reads 0, 1, 2 and so on, so a gap, a repeat or a wrong length is
    // refused.
    bool eachOnce = sorted.size() == m_records.size();
    for (std::size_t place = 0; eachOnce && place < sorted.size(); ++place)
        eachOnce = sorted[place] == place;
    if (!eachOnce)
        throw std::invalid_argument("not an order of the table's records");
    m_orderFromScan[scan] = std::move(order);
}

const FakeSalesTable::Record& FakeSalesTable::current() const
{
    // The newest order not later than this scan applies: with orders for scans 2 and 4, scan 3
    // uses that of 2, and scan 1 the stored order.
    const auto after = m_orderFromScan.upper_bound(m_scansStarted);
    if (after == m_orderFromScan.begin())
        return m_records[m_position];
    return m_records[std::prev(after)->second[m_position]];
}

void FakeSalesTable::MoveNext()
{
    if (isEOF())
        throw host::Fault(host::Fault::HostCallFailed, "No current record");
    ++m_position;
}

host::Value FakeSalesTable::Data(std::int16_t field)
{
    // The field is checked first, so a bad number faults even past the end.
    if (std::find(SalesFields.begin(), SalesFields.end(), field) == SalesFields.end())
        throw host::Fault(host::Fault::HostCallFailed,
                          "Invalid field number " + std::to_string(field));
    if (isEOF())
        throw host::Fault(host::Fault::HostCallFailed, "No current record");
    const Record& record = current();
    const auto found = record.find(field);
    return found == record.end() ? host::Value() : found->second;
}

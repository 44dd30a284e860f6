/*
 * Serves the sales records of the attached database row by row, one numbered field at a time. Data
 * turns the field number into a reader function, then gets the cursor's row and applies the reader
 * to that record. Optional fields go through small helpers that give a default-constructed Value
 * when nothing is stored.
 */
#include "host/memory/MemorySalesTable.h"

#include "host/Fields.h"

namespace memoryhost {

namespace {

using host::SaleRecord;

// An empty string that is present still counts as text; only a missing one gives the default
// Value.
host::Value textOf(const std::optional<std::string>& field)
{
    return field ? host::Value::fromText(*field) : host::Value();
}

// The test is for presence, not for zero: a stored 0.0 comes out as the number 0.
host::Value numberOf(const std::optional<double>& field)
{
    return field ? host::Value::fromNumber(*field) : host::Value();
}

host::Value dateOf(const std::optional<host::LocalDateTime>& field)
{
    return field ? host::Value::fromDate(*field) : host::Value();
}

// How to read `field` of a record; an unknown field number is a fault before anything is read.
using FieldReader = host::Value (*)(const SaleRecord&);

FieldReader readerOf(std::int16_t field)
{
    namespace f = host::field;
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // returned here.
    switch (field) {
    case f::SaleId:
        return [](const SaleRecord& sale) { return host::Value::fromText(sale.id); };
    case f::SaleContactId:
        return [](const SaleRecord& sale) { return host::Value::fromText(sale.contact); };
    case f::Probability:
        return [](const SaleRecord& sale) { return numberOf(sale.probability); };
    case f::CloseDate:
        return [](const SaleRecord& sale) { return dateOf(sale.close); };
    case f::Units:
        return [](const SaleRecord& sale) { return numberOf(sale.units); };
    case f::Amount:
        return [](const SaleRecord& sale) { return numberOf(sale.amount); };
    case f::SalesStage:
        return [](const SaleRecord& sale) { return textOf(sale.stage); };
    case f::Product:
        return [](const SaleRecord& sale) { return textOf(sale.product); };
    case f::Type:
        return [](const SaleRecord& sale) { return textOf(sale.type); };
    case f::Competitor:
        return [](const SaleRecord& sale) { return textOf(sale.competitor); };
    default:
        RowCursor::invalidField(field, "sales table");
    }
}

} // namespace

// The attachment is passed by copy because the row count is read from it in the same argument
// list.
MemorySalesTable::MemorySalesTable(std::shared_ptr<DatabaseAttachment> attachment)
    : RowTable(attachment, attachment->requireAttached().content().sales.size())
{
}

host::Value MemorySalesTable::Data(std::int16_t field)
{
    const FieldReader read = readerOf(field);
    const std::size_t row = m_cursor.row();
    return read(m_cursor.database().content().sales[row]);
}

} // namespace memoryhost

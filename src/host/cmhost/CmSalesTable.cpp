#include "host/cmhost/CmSalesTable.h"

#include "host/Fields.h"

namespace cmhost {

namespace {

// Column numbers of the cursor's SELECT.
enum Column { Id, Contact, Product, Type, Competitor, Stage, Probability, Units, Amount, Close };

host::Value textValue(const SqliteStatement& row, int column)
{
    if (row.isNull(column))
        return {};
    return host::Value::fromText(std::string(row.text(column)));
}

host::Value numberValue(const SqliteStatement& row, int column)
{
    if (row.isNull(column))
        return {};
    return host::Value::fromNumber(row.real(column));
}

host::Value dateValue(const SqliteStatement& row, int column)
{
    if (row.isNull(column))
        return {};
    return host::Value::fromDate(host::LocalDateTime{std::chrono::seconds{row.int64(column)}});
}

} // namespace

CmSalesTable::CmSalesTable(std::shared_ptr<DatabaseAttachment> attachment)
    : m_cursor(std::move(attachment),
               "SELECT id, contact, product, type, competitor, stage, probability, units, amount, "
               "close FROM sales ORDER BY pos")
{
    m_cursor.moveFirst();
}

void CmSalesTable::MoveFirst()
{
    m_cursor.moveFirst();
}

void CmSalesTable::MoveNext()
{
    m_cursor.moveNext();
}

bool CmSalesTable::isEOF()
{
    return m_cursor.isEOF();
}

host::Value CmSalesTable::Data(std::int16_t field)
{
    namespace f = host::field;
    switch (field) {
    case f::SaleId:
        return textValue(m_cursor.row(), Id);
    case f::SaleContactId:
        return textValue(m_cursor.row(), Contact);
    case f::Probability:
        return numberValue(m_cursor.row(), Probability);
    case f::CloseDate:
        return dateValue(m_cursor.row(), Close);
    case f::Units:
        return numberValue(m_cursor.row(), Units);
    case f::Amount:
        return numberValue(m_cursor.row(), Amount);
    case f::SalesStage:
        return textValue(m_cursor.row(), Stage);
    case f::Product:
        return textValue(m_cursor.row(), Product);
    case f::Type:
        return textValue(m_cursor.row(), Type);
    case f::Competitor:
        return textValue(m_cursor.row(), Competitor);
    default:
        RecordCursor::invalidField(field, "sales table");
    }
}

} // namespace cmhost

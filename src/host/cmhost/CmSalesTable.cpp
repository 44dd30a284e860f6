/*
 * Walks the sales in `pos` order and fetches only the columns asked for so far. When Data wants a
 * column that the query lacks, resultIndex rebuilds the query with it and resumes at the same
 * record. The set of columns only grows, so each column costs at most one rebuild over the table's
 * life.
 */
#include "host/cmhost/CmSalesTable.h"

#include "host/Fields.h"

#include <limits>
#include <string>

namespace cmhost {

namespace {

// Indexed by CmSalesTable::Column, so both orders have to match.
constexpr const char* ColumnNames[CmSalesTable::ColumnCount] = {
    "id",    "contact",     "product", "type",   "competitor",
    "stage", "probability", "units",   "amount", "close"};

// Result index 0 is always `pos`, the table order, to resume at a record.
std::string selectSql(std::bitset<CmSalesTable::ColumnCount> columns)
{
    // With the ID and the contact selected this gives "SELECT pos, id, contact FROM sales WHERE
    // pos >= ? ORDER BY pos".
    std::string sql = "SELECT pos";
    for (int column = 0; column < CmSalesTable::ColumnCount; ++column) {
        if (columns.test(column))
            sql.append(", ").append(ColumnNames[column]);
    }
    return sql + " FROM sales WHERE pos >= ? ORDER BY pos";
}

host::Value textValue(const SqliteStatement& row, int index)
{
    const auto text = row.optionalText(index);
    if (!text)
        return {};
    return host::Value::fromText(std::string(*text));
}

host::Value numberValue(const SqliteStatement& row, int index)
{
    // Tested first, as SQLite reads a NULL as 0.0 and a missing number would look like a real
    // zero.
    if (row.isNull(index))
        return {};
    return host::Value::fromNumber(row.real(index));
}

host::Value dateValue(const SqliteStatement& row, int index)
{
    if (row.isNull(index))
        return {};
    // The column holds whole seconds, counted from 1970-01-01 00:00 local time.
    return host::Value::fromDate(host::LocalDateTime{std::chrono::seconds{row.int64(index)}});
}

CmSalesTable::Column columnOf(std::int16_t field)
{
    namespace f = host::field;
    switch (field) {
    case f::SaleId:
        return CmSalesTable::Id;
    case f::SaleContactId:
        return CmSalesTable::Contact;
    case f::Probability:
        return CmSalesTable::Probability;
    case f::CloseDate:
        return CmSalesTable::Close;
    case f::Units:
        return CmSalesTable::Units;
    case f::Amount:
        return CmSalesTable::Amount;
    case f::SalesStage:
        return CmSalesTable::Stage;
    case f::Product:
        return CmSalesTable::Product;
    case f::Type:
        return CmSalesTable::Type;
    case f::Competitor:
        return CmSalesTable::Competitor;
    default:
        RecordCursor::invalidField(field, "sales table");
    }
}

} // namespace

// "SELECT 1" only fills the cursor until selectColumns replaces it, before the first move.
CmSalesTable::CmSalesTable(std::shared_ptr<DatabaseAttachment> attachment)
    : m_cursor(std::move(attachment), "SELECT 1")
{
    // Every scan reads the record ID or the contact: start with both.
    selectColumns(std::bitset<ColumnCount>().set(Id).set(Contact));
    startAt(std::numeric_limits<std::int64_t>::min());
}

void CmSalesTable::MoveFirst()
{
    startAt(std::numeric_limits<std::int64_t>::min());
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
    const Column column = columnOf(field);
    // Has to come before row(): it may replace the statement, and a row fetched earlier would
    // belong to the old one.
    const int index = resultIndex(column);
    const SqliteStatement& row = m_cursor.row();
    switch (column) {
    case Probability:
    case Units:
    case Amount:
        return numberValue(row, index);
    case Close:
        return dateValue(row, index);
    default:
        return textValue(row, index);
    }
}

int CmSalesTable::resultIndex(Column column)
{
    if (!m_selected.test(column)) {
        // Saved before the statement is replaced. At pos 40 the new query starts with pos >= 40
        // and so finds the same record first.
        const std::int64_t current = m_cursor.row().int64(0); // past the end: "No current record"
        selectColumns(std::bitset<ColumnCount>(m_selected).set(column));
        startAt(current);
    }
    return m_resultIndex[column];
}

void CmSalesTable::selectColumns(std::bitset<ColumnCount> columns)
{
    m_cursor.replaceStatement(selectSql(columns));
    m_selected = columns;
    // Counts in the same ascending order as selectSql, from 1 because index 0 is `pos`. Adding a
    // column can shift later ones, so all indexes are worked out anew; -1 marks a column not
    // selected.
    int index = 1;
    for (int column = 0; column < ColumnCount; ++column)
        m_resultIndex[column] = columns.test(column) ? index++ : -1;
}

void CmSalesTable::startAt(std::int64_t pos)
{
    // A replaced statement has no start position until this bind, so each selectColumns must be
    // followed by startAt. The smallest 64-bit value starts at the first record.
    m_cursor.statement().reset();
    m_cursor.statement().bind(1, pos);
    m_cursor.moveFirst();
}

} // namespace cmhost

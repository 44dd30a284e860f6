/*
 * Wraps a database and a contact table so that the calls of a run are noted as bytes and then
 * passed on to the real objects. All wrappers write to one list, so the order of calls between the
 * database, the sales table and the contacts is kept as well. From that list the calls can be
 * written out as text or made again on another pair of objects. Sales fields are coded by their
 * place in a fixed array, and the lookup path is kept beside the list because it does not fit in a
 * byte.
 */
#include "CallRecorder.h"

#include "host/Fields.h"
#include "host/RecordingHost.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace bench {

namespace {

// One byte per call: the member, and for Data the field, by its place in DataFields.
enum Call : std::uint8_t {
    // The values below SalesData also index Words in lines(), so both must keep the same order.
    FetchSales,
    SalesMoveFirst,
    SalesMoveNext,
    SalesIsEOF,
    LoadLookUp,
    ContactsMoveFirst,
    ContactsMoveNext,
    ContactsIsEOF,
    ContactsData,
    // Must stay last, because the values from 9 up are taken by the sales fields: Units, at place
    // 4, is recorded as 13.
    SalesData, // + the field's place in DataFields
};

namespace f = host::field;
constexpr std::array<std::int16_t, 10> DataFields{
    f::SaleId, f::SaleContactId, f::Probability, f::CloseDate, f::Units,
    f::Amount, f::SalesStage,    f::Product,     f::Type,      f::Competitor};

std::uint8_t salesData(std::int16_t field)
{
    const auto found = std::find(DataFields.begin(), DataFields.end(), field);
    // A field without a place has no code, so the run stops here rather than leaving a gap in the
    // record.
    if (found == DataFields.end())
        throw std::invalid_argument("no sales field " + std::to_string(field));
    return std::uint8_t(SalesData + (found - DataFields.begin()));
}

class RecordingSales : public host::Table {
public:
    RecordingSales(std::shared_ptr<host::Table> sales, std::vector<std::uint8_t>& calls)
        : m_sales(std::move(sales)), m_calls(calls)
    {
    }
    void MoveFirst() override
    {
        // Noted before it is forwarded, as in the other members, so a call that throws in the host
        // is in the list as well.
        m_calls.push_back(SalesMoveFirst);
        m_sales->MoveFirst();
    }
    void MoveNext() override
    {
        m_calls.push_back(SalesMoveNext);
        m_sales->MoveNext();
    }
    bool isEOF() override
    {
        m_calls.push_back(SalesIsEOF);
        return m_sales->isEOF();
    }
    host::Value Data(std::int16_t field) override
    {
        m_calls.push_back(salesData(field));
        return m_sales->Data(field);
    }

private:
    std::shared_ptr<host::Table> m_sales;
    // Belongs to the CallRecorder, which must therefore outlive any table handed out by sales().
    std::vector<std::uint8_t>& m_calls;
};

} // namespace

// The database and contact table that record; only the calls a run makes are allowed.
class CallRecorder::Recording : public host::Database, public host::ContactTable {
public:
    Recording(CallRecorder& recorder, host::Database& database, host::ContactTable& contacts)
        : m_recorder(recorder), m_database(database), m_contacts(contacts)
    {
    }

    std::shared_ptr<host::Table> sales() override
    {
        m_recorder.m_calls.push_back(FetchSales);
        // Each fetch gets its own wrapper, but they all add to the same list.
        return std::make_shared<RecordingSales>(m_database.sales(), m_recorder.m_calls);
    }
    void OpenEx(const std::string&) override { refuse(); }
    std::shared_ptr<host::DropDownListTable> ListTable() override { refuse(); }
    std::shared_ptr<host::ContactTable> Contact() override { refuse(); }
    std::string Identity() override { refuse(); }
    void Close() override { refuse(); }

    void LoadLookUpQuery(std::string path) override
    {
        m_recorder.m_calls.push_back(LoadLookUp);
        // Holds the path of the latest load only, so a record is exact for runs that load one
        // lookup. It is copied before the argument is moved from.
        m_recorder.m_lookupPath = path;
        m_contacts.LoadLookUpQuery(std::move(path));
    }
    void MoveFirst() override
    {
        record(ContactsMoveFirst);
        m_contacts.MoveFirst();
    }
    void MoveNext() override
    {
        record(ContactsMoveNext);
        m_contacts.MoveNext();
    }
    bool isEOF() override
    {
        record(ContactsIsEOF);
        return m_contacts.isEOF();
    }
    host::Value Data(std::int16_t field) override
    {
        // The code for a contact read says nothing of the field, and replay() asks for ContactId,
        // so no other field can be recorded.
        if (field != f::ContactId)
            refuse();
        record(ContactsData);
        return m_contacts.Data(field);
    }

private:
    void record(Call call) { m_recorder.m_calls.push_back(call); }
    // Being noreturn lets the refused members that give a value end without a return statement.
    [[noreturn]] static void refuse() { throw std::logic_error("a call no run makes"); }

    CallRecorder& m_recorder;
    host::Database& m_database;
    host::ContactTable& m_contacts;
};

// The recording keeps references to this object and to both host objects, so all three must stay
// in place while it is used.
CallRecorder::CallRecorder(host::Database& database, host::ContactTable& contacts)
    : m_recording(std::make_unique<Recording>(*this, database, contacts))
{
}

// Defined here, where Recording is a complete type, as unique_ptr needs in order to delete it.
CallRecorder::~CallRecorder() = default;

host::Database& CallRecorder::database()
{
    return *m_recording;
}

host::ContactTable& CallRecorder::contacts()
{
    return *m_recording;
}

std::vector<std::string> CallRecorder::lines() const
{
    static const char* const Words[] = {"Database.sales()",
                                        "Table.MoveFirst()",
                                        "Table.MoveNext()",
                                        "Table.isEOF()",
                                        "ContactTable.LoadLookUpQuery",
                                        "ContactTable.MoveFirst()",
                                        "ContactTable.MoveNext()",
                                        "ContactTable.isEOF()",
                                        "ContactTable.Data(1)"};
    std::vector<std::string> lines;
    for (const std::uint8_t call : m_calls) {
        // Codes from SalesData on carry a field: 13 leads to place 4 and so to the number of
        // Units.
        if (call >= SalesData)
            lines.push_back("Table.Data(" + std::to_string(DataFields[call - SalesData]) + ")");
        else if (call == LoadLookUp)
            lines.push_back(std::string(Words[call]) + "("
                            + host::RecordingHost::quoted(m_lookupPath) + ")");
        else
            lines.push_back(Words[call]);
    }
    return lines;
}

void CallRecorder::replay(host::Database& database, host::ContactTable& contacts) const
{
    // Empty until FetchSales is replayed. A recorded run has that call ahead of its other sales
    // calls, since the recording table is handed out by sales().
    std::shared_ptr<host::Table> sales;
    for (const std::uint8_t call : m_calls) {
        switch (call) {
        case FetchSales:
            sales = database.sales();
            break;
        case SalesMoveFirst:
            sales->MoveFirst();
            break;
        case SalesMoveNext:
            sales->MoveNext();
            break;
        case SalesIsEOF:
            sales->isEOF();
            break;
        case LoadLookUp:
            contacts.LoadLookUpQuery(m_lookupPath);
            break;
        case ContactsMoveFirst:
            contacts.MoveFirst();
            break;
        case ContactsMoveNext:
            contacts.MoveNext();
            break;
        case ContactsIsEOF:
            contacts.isEOF();
            break;
        case ContactsData:
            contacts.Data(f::ContactId);
            break;
        // What is left is a read of a sales field, its number found from the code as in lines().
        default:
            sales->Data(DataFields[call - SalesData]);
        }
    }
}

} // namespace bench

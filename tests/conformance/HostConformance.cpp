/*
 * Supplies the steps that the conformance cases share. start must come first, since the other
 * members reach the host through m_host. On destruction the kept database object goes before the
 * host, because members are destroyed in reverse order.
 */
#include "HostConformance.h"

#include "HostFaultExpectation.h"

#include "host/Fields.h"

HostUnderTest& HostConformance::start(const host::DatabaseContent& content)
{
    m_host = startHost(content);
    return *m_host;
}

std::shared_ptr<host::Application> HostConformance::application()
{
    return m_host->connector()->createApplication();
}

std::shared_ptr<host::Database> HostConformance::openDatabase()
{
    auto database = m_host->connector()->createDatabase();
    database->OpenEx("");
    return database;
}

host::Database& HostConformance::database()
{
    if (!m_database)
        m_database = openDatabase();
    return *m_database;
}

std::shared_ptr<host::Table> HostConformance::table(host::Database& database, TableKind kind)
{
    // SetScope takes its argument by reference, so the scope needs a variable. Sales and contacts
    // return before it is used.
    std::int16_t scope = 0;
    switch (kind) {
    case TableKind::Sales:
        return database.sales();
    case TableKind::Contacts:
        return database.Contact();
    case TableKind::Products:
        scope = host::scope::Products;
        break;
    case TableKind::Types:
        scope = host::scope::Types;
        break;
    case TableKind::Competitors:
        scope = host::scope::Competitors;
        break;
    }
    auto list = database.ListTable();
    list->SetScope(scope);
    return list;
}

testing::AssertionResult HostConformance::fails(int number, const std::string& mentioning,
                                                const std::function<void()>& call)
{
    std::string description;
    auto result = throwsHostFault(m_host->faultNumber(number), call, &description);
    // An empty mentioning is found in every description, so such a case checks the fault number
    // alone.
    if (result && description.find(mentioning) == std::string::npos) {
        return testing::AssertionFailure() << "the description \"" << description
                                           << "\" does not mention \"" << mentioning << "\"";
    }
    return result;
}

Ids readAll(host::Table& table, std::int16_t field)
{
    Ids values;
    // The walk starts with MoveFirst wherever the cursor stood, and leaves it at the end.
    for (table.MoveFirst(); !table.isEOF(); table.MoveNext())
        values.push_back(table.Data(field).toText());
    return values;
}

/*
 * Adds the contact ID of each sales record in one scan; the lambda checks for no repeats and
 * leaves that to IdString::add.
 */
#include "conditions/CollectContactsWithSales.h"

#include "conditions/TableReader.h"
#include "host/Fields.h"

namespace conditions {

conditions::IdString collectContactsWithSales(host::Table& sales, RunMonitor& monitor)
{
    conditions::IdString contactIds;
    TableReader reader(sales, monitor);
    reader.beginTask("Reading sales/opportunity records");
    reader.scan([&](host::Table& table) {
        contactIds.add(table.Data(host::field::SaleContactId).toText());
    });
    return contactIds;
}

} // namespace conditions

#include "conditions/CollectContactsWithSales.h"

#include "conditions/TableReader.h"
#include "host/Fields.h"

namespace conditions {

conditions::IdString collectContactsWithSales(host::Table& sales, RunMonitor& monitor)
{
    conditions::IdString contactIds;
    TableReader reader(sales, monitor);
    reader.beginTask("Reading sales/opportunity records");
    reader.rewind();
    while (!sales.isEOF()) {
        contactIds.add(sales.Data(host::field::SaleContactId).toText());
        reader.recordRead();
        sales.MoveNext();
    }
    return contactIds;
}

} // namespace conditions

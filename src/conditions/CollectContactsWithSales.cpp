#include "conditions/CollectContactsWithSales.h"

#include "host/Fields.h"

namespace conditions {

conditions::IdString collectContactsWithSales(host::Table& sales)
{
    conditions::IdString contactIds;
    sales.MoveFirst();
    while (!sales.isEOF()) {
        contactIds.add(sales.Data(host::field::SaleContactId).toText());
        sales.MoveNext();
    }
    return contactIds;
}

} // namespace conditions

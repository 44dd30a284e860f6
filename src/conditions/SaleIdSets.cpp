/*
 * Works on ID results: one function intersects two in memory, the other scans the sales table to
 * turn record IDs into contacts.
 */
#include "conditions/SaleIdSets.h"

#include "host/Fields.h"

namespace conditions {

IdString IntersectConditions(const IdString& first, const IdString& second)
{
    IdString result;
    if (first.empty() || second.empty())
        return result;
    // Walking the shorter side saves lookups: 3 IDs against 1000 take 3. The strict comparison
    // makes a tie walk `second`, which sets the result's order.
    const bool firstIsShorter = first.count() < second.count();
    const IdString& walked = firstIsShorter ? first : second;
    const IdString& searched = firstIsShorter ? second : first;
    for (const std::string_view sale : walked) {
        if (searched.contains(sale))
            result.add(sale);
    }
    return result;
}

IdString SalesToContacts(const IdString& saleIds, TableReader& sales)
{
    IdString result;
    sales.scan([&](host::Table& table) {
        if (saleIds.contains(table.Data(host::field::SaleId).toText()))
            result.add(table.Data(host::field::SaleContactId).toText());
    });
    return result;
}

} // namespace conditions

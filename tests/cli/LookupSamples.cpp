/*
 * Builds the sample database, the starting lookup and the conditions file bytes that the command
 * line's tests work on.
 */
#include "LookupSamples.h"

#include "conditionsfile/ConditionsFileText.h"

namespace lookupsample {

using conditions::ConditionSet;
using namespace sample;

host::DatabaseContent salesOfFiveContacts()
{
    host::DatabaseContent content = contentWith({P, Q, R, S, T});
    // A field whose setter is not called stays unset, which differs from an empty one: the first
    // sale has the competitor "", the fourth has none. Only the first closes at a time other than
    // midnight.
    content.sales = {
        sale("S00000000001", Q).product("Widget").type("New").competitor("").stage("Prospect")
            .probability(50).units(3).amount(1200.5).close(2024, 2, 29, 23, 30),
        sale("S00000000002", P).product("Gadget").type("Renewal").competitor("Rival Co")
            .stage("Closed/Won").probability(90).units(1).amount(99).close(2024, 3, 1),
        sale("S00000000003", R).product("Widget Pro").competitor("Rival Co").probability(10)
            .units(2.5).amount(1500000000).close(2023, 12, 31),
        sale("S00000000004", Q).product("Gadget").type("New").stage("Lost").probability(20)
            .close(2024, 3, 15),
        sale("S00000000005", S).product("Widget").type("Renewal").competitor("Other")
            .stage("Prospect").units(10).amount(5),
    };
    content.products = {"Widget", "Gadget", "Widget Pro"};
    content.types = {"New", "Renewal"};
    content.competitors = {"Rival Co", "Other"};
    return content;
}

Ids currentLookup()
{
    // Listed against the host's order, so a result in that order can be told from one that merely
    // kept this list.
    return {T, Q};
}

QByteArray conditionsFileFor(const ConditionSet& set)
{
    return QByteArray::fromStdString(conditionsfile::conditionsFileText(set));
}

} // namespace lookupsample

/*
 * Builds the sale IDs and the one-condition sets from which the condition tests make their input
 * and expected results.
 */
#include "ConditionFixtures.h"

#include <cstdio>

std::string saleId(int number)
{
    // Four letters, at most eleven characters of an int and the final null fit exactly.
    char id[16];
    std::snprintf(id, sizeof id, "SALE%08d", number);
    return id;
}

std::vector<std::string> saleIds(std::initializer_list<int> numbers)
{
    std::vector<std::string> ids;
    for (const int number : numbers)
        ids.push_back(saleId(number));
    return ids;
}

conditions::ConditionSet productsCondition(const std::vector<std::string>& items, bool matchAny)
{
    conditions::ConditionSet conditions;
    conditions.strCondField[0] = "Products";
    conditions.strCondItems[0] = items;
    conditions.booCondMatchAny[0] = matchAny;
    return conditions;
}

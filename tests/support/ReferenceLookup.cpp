#include "ReferenceLookup.h"

#include <chrono>

using conditions::ConditionSet;

namespace {

std::string productOf(const host::SaleRecord& sale)
{
    return sale.product.value_or("");
}

std::set<std::string> fieldValues(const std::vector<std::string>& items)
{
    std::set<std::string> values;
    for (const auto& item : items)
        values.insert(item == "<<Empty>>" ? "" : item);
    return values;
}

} // namespace

Ids ReferenceLookup::contacts(const ConditionSet& conditions) const
{
    Ids result;
    std::set<std::string> seen;
    for (const auto& sale : m_sales) {
        bool meets = meetsCondition(conditions, 0, sale);
        if (conditions.intApplySecond == 1)
            meets = meets && meetsCondition(conditions, 1, sale);
        if (meets && seen.insert(sale.contact).second)
            result.push_back(sale.contact);
    }
    return result;
}

bool ReferenceLookup::contactHasEvery(const std::string& contact,
                                      const std::set<std::string>& values) const
{
    for (const auto& value : values) {
        bool found = false;
        for (const auto& sale : m_sales)
            found = found || (sale.contact == contact && productOf(sale) == value);
        if (!found)
            return false;
    }
    return true;
}

bool ReferenceLookup::meetsCondition(const ConditionSet& c, std::size_t slot,
                                     const host::SaleRecord& sale) const
{
    const std::string& field = c.strCondField[slot];
    if (field == "Products") {
        const auto values = fieldValues(c.strCondItems[slot]);
        if (!values.count(productOf(sale)))
            return false;
        return c.booCondMatchAny[slot] || values.size() == 1
            || contactHasEvery(sale.contact, values);
    }
    if (field == "Amounts") {
        if (!sale.amount)
            return false;
        const double min = c.strCondMin[slot].empty() ? 0 : std::stod(c.strCondMin[slot]);
        const bool capped = !c.strCondMax[slot].empty();
        return *sale.amount >= min && (!capped || *sale.amount <= std::stod(c.strCondMax[slot]));
    }
    if (!sale.close)
        return false;
    const auto day = std::chrono::floor<std::chrono::days>(*sale.close);
    return std::chrono::floor<std::chrono::days>(c.datCondFrom[slot]) <= day
        && day <= std::chrono::floor<std::chrono::days>(c.datCondTo[slot]);
}

/*
 * Builds the fixed list of runs to be timed and carries one out. A case with conditions has them
 * evaluated against the sales table, and one without collects the contacts that have sales; either
 * result is then combined with the saved lookup by the case's mode. The builders fill index 0 of a
 * condition set, and index 1 where there is a second condition, leaving the rest at its defaults.
 */
#include "ConditionCases.h"

#include "conditions/CollectContactsWithSales.h"
#include "conditions/CombineWithCurrentLookup.h"
#include "conditions/ContactsMeetingConditions.h"

#include <stdexcept>

namespace bench {

namespace {

using conditions::ConditionSet;
using conditions::LookupMode;

const std::vector<std::string> ThreeProducts{"Sales Suite", "Support Basic", "Training Day"};

ConditionSet products(const std::vector<std::string>& items, bool matchAny)
{
    ConditionSet set;
    set.strCondField[0] = "Products";
    set.strCondItems[0] = items;
    set.booCondMatchAny[0] = matchAny;
    return set;
}

ConditionSet amounts(const std::string& min, const std::string& max)
{
    ConditionSet set;
    set.strCondField[0] = "Amounts";
    set.strCondMin[0] = min;
    set.strCondMax[0] = max;
    return set;
}

ConditionSet closeDates()
{
    ConditionSet set;
    set.strCondField[0] = "Forecasted Close Dates";
    set.datCondFrom[0] = host::makeDateTime(2025, 4, 1);
    set.datCondTo[0] = host::makeDateTime(2025, 9, 30);
    return set;
}

ConditionSet wonAndLarge()
{
    ConditionSet set;
    set.strCondField[0] = "Sales Stages";
    set.strCondItems[0] = {"Closed/Won"};
    // Goes with the entries at index 1 below, which hold the second condition.
    set.intApplySecond = 1;
    set.strCondField[1] = "Amounts";
    set.strCondMin[1] = "1000";
    return set;
}

std::vector<ConditionCase> makeCases()
{
    // Shared by list_one, add and narrow, so those three differ only in their mode and comparing
    // them shows what combining costs.
    const ConditionSet oneProduct = products({"Sales Suite"}, true);
    return {
        {"all_contacts", "every contact with sales/opportunities", std::nullopt},
        {"numeric", "Amounts from 0, no maximum", amounts("0", "")},
        {"numeric_selective", "Amounts from 1500 to 1600 (about 1% of records)",
         amounts("1500", "1600")},
        {"date", "Forecasted Close Dates 2025-04-01 to 2025-09-30", closeDates()},
        {"list_one", "Products: Sales Suite", oneProduct},
        {"any_item", "Products, any of: Sales Suite, Support Basic, Training Day",
         products(ThreeProducts, true)},
        {"all_items", "Products, all of: Sales Suite, Support Basic, Training Day",
         products(ThreeProducts, false)},
        {"two_conditions", "Sales Stages: Closed/Won, and Amounts from 1000", wonAndLarge()},
        {"add", "Products: Sales Suite, added to a saved lookup of every other contact", oneProduct,
         LookupMode::Add},
        {"narrow", "Products: Sales Suite, narrowing a saved lookup of every other contact",
         oneProduct, LookupMode::Narrow},
    };
}

} // namespace

conditions::IdString ConditionCase::run(host::Database& database, host::ContactTable& contacts,
                                        const std::string& savedLookupFile,
                                        conditions::RunMonitor& monitor) const
{
    // Fetched inside the run so that the fetch is part of what is timed, and held to the end
    // because the evaluators work on the table by reference.
    const auto sales = database.sales();
    conditions::IdString found;
    if (conditions) {
        // The cases are shared and run repeatedly, so working on the copy keeps one run from
        // changing the conditions of the next.
        ConditionSet record = *conditions; // the numeric evaluator writes to it
        found = conditions::contactsMeetingConditions(record, *sales, monitor);
    } else {
        found = conditions::collectContactsWithSales(*sales, monitor);
    }
    return conditions::CombineWithCurrentLookup(found, mode, contacts, savedLookupFile, monitor);
}

const std::vector<ConditionCase>& conditionCases()
{
    // Built on the first call and kept until the program ends, so a reference to a case stays
    // valid between runs.
    static const std::vector<ConditionCase> cases = makeCases();
    return cases;
}

const ConditionCase& conditionCase(std::string_view name)
{
    for (const auto& candidate : conditionCases()) {
        if (candidate.name == name)
            return candidate;
    }
    throw std::invalid_argument("no case " + std::string(name));
}

} // namespace bench

/*
 * Explains why a contact is or is not found, by testing its sales records against the applied
 * conditions. One scan gives each of the contact's records a verdict per condition and notes which
 * items of an all-items condition have turned up. Those conditions can be judged only after the
 * scan, so the totals are worked out last. A separate function looks for a contact ID in the
 * contact table.
 */
#include "conditions/ContactExplanation.h"

#include "conditions/ConditionEvaluators.h"
#include "conditions/TableReader.h"
#include "host/Fields.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace conditions {

namespace {

struct AppliedCondition {
    std::string field;
    // Empty when the condition can pass no record; its verdict is then never met and has no value.
    std::optional<RecordCondition> test;
    // An all-items condition: the items the contact's records hold so far.
    std::vector<bool> itemsHeld;
};

std::vector<AppliedCondition> appliedConditions(ConditionSet& conditions)
{
    std::vector<AppliedCondition> applied;
    for (std::size_t slot = 0; slot < conditions.appliedConditionCount(); ++slot) {
        // SlotCondition may write a default minimum into the caller's record, which is why
        // `conditions` is not const here.
        AppliedCondition condition{conditions.strCondField[slot], SlotCondition(conditions, slot),
                                   {}};
        if (condition.test && condition.test->everyItem)
            condition.itemsHeld.assign(condition.test->tests.size(), false);
        applied.push_back(std::move(condition));
    }
    return applied;
}

ConditionVerdict verdictOn(host::Table& sales, AppliedCondition& condition)
{
    ConditionVerdict verdict{condition.field, {}, false};
    if (!condition.test)
        return verdict;
    verdict.value = sales.Data(condition.test->field);
    const auto& tests = condition.test->tests;
    // Goes on after a match, so that itemsHeld is filled in for each test that the value passes.
    for (std::size_t item = 0; item < tests.size(); ++item) {
        if (!tests[item]->passes(verdict.value))
            continue;
        verdict.met = true;
        if (condition.test->everyItem)
            condition.itemsHeld[item] = true;
    }
    return verdict;
}

// An all-items condition holds for the contact's records with one of the items only once the
// contact has a record for each item.
void judgeAllItemsConditions(ContactExplanation& explanation,
                             const std::vector<AppliedCondition>& applied)
{
    for (std::size_t i = 0; i < applied.size(); ++i) {
        const auto& held = applied[i].itemsHeld;
        // Conditions of other kinds have an empty itemsHeld, for which all_of is true, so they are
        // passed over. With items A and B and a contact whose records hold only A, itemsHeld is
        // {true, false} and the condition is taken back on all its records.
        if (std::all_of(held.begin(), held.end(), [](bool item) { return item; }))
            continue;
        // Index `i` fits both lists because the verdicts were pushed in the order of `applied`.
        for (RecordVerdict& record : explanation.records)
            record.conditions[i].met = false;
    }
}

} // namespace

ContactExplanation explainContact(std::string_view contactId, ConditionSet* conditions,
                                  host::Table& sales, RunMonitor& monitor)
{
    std::vector<AppliedCondition> applied;
    TableReader reader(sales, monitor);
    if (conditions == nullptr) {
        reader.beginTask("Reading sales/opportunity records");
    } else {
        applied = appliedConditions(*conditions);
        reader.beginTask(applied.size() == 1 ? "Checking the condition"
                                             : "Checking the conditions");
    }
    ContactExplanation explanation{std::string(contactId), {}, false};
    reader.scan([&](host::Table& table) {
        // Records of other contacts are left out before any test, so itemsHeld gathers the items
        // of this contact alone.
        if (table.Data(host::field::SaleContactId).toText() != contactId)
            return;
        RecordVerdict record;
        record.saleId = table.Data(host::field::SaleId).toText();
        for (AppliedCondition& condition : applied)
            record.conditions.push_back(verdictOn(table, condition));
        explanation.records.push_back(std::move(record));
    });
    // Has to come before the loop below, which reads the `met` flags that this call may clear.
    judgeAllItemsConditions(explanation, applied);
    for (RecordVerdict& record : explanation.records) {
        // Without conditions the verdict list is empty and all_of gives true: each record of the
        // contact counts, and one record is enough for `found`.
        record.counts = std::all_of(record.conditions.begin(), record.conditions.end(),
                                    [](const ConditionVerdict& verdict) { return verdict.met; });
        explanation.found = explanation.found || record.counts;
    }
    return explanation;
}

bool contactTableHolds(host::Table& contacts, std::string_view contactId, std::string_view pass,
                       RunMonitor& monitor)
{
    monitor.passStarted(pass);
    contacts.MoveFirst();
    while (!contacts.isEOF()) {
        // Compared before the monitor is asked, so a match on the current record is returned even
        // if a stop is wanted. The walk ends there, with the table left on that record.
        if (contacts.Data(host::field::ContactId).toText() == contactId)
            return true;
        if (monitor.recordRead())
            throw RunStopped();
        contacts.MoveNext();
    }
    return false;
}

} // namespace conditions

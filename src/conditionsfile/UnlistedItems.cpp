/*
 * Compares the items of list conditions with the entries of the host's drop-down lists, and words
 * a message for an item that is missing there. A field without a list scope is passed over.
 */
#include "conditionsfile/UnlistedItems.h"

#include "conditions/FieldLists.h"
#include "host/QuotedText.h"

#include <map>
#include <optional>
#include <unordered_set>

namespace conditionsfile {

std::vector<UnlistedItem> itemsNotInHostLists(const conditions::ConditionSet& set,
                                              host::DropDownListTable& lists)
{
    std::map<std::int16_t, std::unordered_set<std::string>> entriesOfScope;
    std::vector<UnlistedItem> unlisted;
    for (std::size_t slot = 0; slot < set.appliedConditionCount(); ++slot) {
        const std::string& field = set.strCondField.at(slot);
        const auto known = conditions::conditionField(field);
        const auto scope = known ? known->listScope : std::nullopt;
        if (!scope)
            continue;
        auto entries = entriesOfScope.find(*scope);
        // Two conditions on the same field share one reading: the second finds the scope in the
        // map already.
        if (entries == entriesOfScope.end()) {
            const std::vector<std::string> listed = conditions::dropDownListEntries(lists, *scope);
            entries = entriesOfScope.emplace(*scope, std::unordered_set(listed.begin(), listed.end()))
                          .first;
        }
        for (const std::string& item : set.strCondItems.at(slot)) {
            // The match is exact, so a difference in case or a trailing space counts as missing;
            // an item given twice is reported twice.
            if (!entries->second.contains(item))
                unlisted.push_back({slot, field, item});
        }
    }
    return unlisted;
}

std::string describe(const UnlistedItem& unlisted)
{
    return "condition " + std::to_string(unlisted.slot + 1) + ": " + host::quoted(unlisted.item)
           + " is not in the host's " + unlisted.field + " list";
}

} // namespace conditionsfile

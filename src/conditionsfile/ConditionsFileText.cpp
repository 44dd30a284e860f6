/*
 * Turns the applied conditions of a record into the JSON text of a conditions file.
 * conditionsFileText builds one object per applied condition through condition(), picks the file's
 * version by asking countsFromToday about those same conditions, and prints the whole. The ordered
 * JSON type keeps keys in the order they are added, so the order of the assignments is the order
 * in the file.
 */
#include "conditionsfile/ConditionsFileText.h"

#include "conditionsfile/ConditionsFile.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace conditionsfile {

namespace {

using conditions::ConditionSet;
using conditions::FieldKind;
using Json = nlohmann::ordered_json;

std::string dayOf(host::LocalDateTime date)
{
    return host::formatDateTime(std::chrono::floor<std::chrono::days>(date));
}

Json condition(const ConditionSet& set, std::size_t slot)
{
    const std::string& field = set.strCondField.at(slot);
    const auto known = conditions::conditionField(field);
    if (!known)
        throw std::invalid_argument("condition " + std::to_string(slot + 1)
                                    + " names no field that a conditions file can hold");
    Json written{{"field", field}};
    switch (known->kind) {
    case FieldKind::List:
        written["items"] = set.strCondItems.at(slot);
        written["match"] = set.booCondMatchAny.at(slot) ? "any" : "all";
        break;
    case FieldKind::Date: {
        const conditions::RelativeDates& named = set.relativeDates.at(slot);
        // A named period stands for both ends, so it is written alone, without from and to.
        if (!named.period.empty()) {
            written["period"] = named.period;
            break;
        }
        // Each end chooses its form by itself: a record that names only its start, as "today",
        // gives that word for from and a fixed day for to.
        written["from"] = named.from.empty() ? dayOf(set.datCondFrom.at(slot)) : named.from;
        written["to"] = named.to.empty() ? dayOf(set.datCondTo.at(slot)) : named.to;
        break;
    }
    case FieldKind::Numeric:
        written["min"] = set.strCondMin.at(slot);
        written["max"] = set.strCondMax.at(slot);
        break;
    }
    return written;
}

// Whether the applied condition in `slot` counts days from today.
bool countsFromToday(const ConditionSet& set, std::size_t slot)
{
    const auto field = conditions::conditionField(set.strCondField.at(slot));
    return field && field->kind == FieldKind::Date
           && !set.relativeDates.at(slot).empty();
}

} // namespace

std::string conditionsFileText(const ConditionSet& set)
{
    Json applied = Json::array({condition(set, 0)});
    if (set.secondConditionApplies())
        applied.push_back(condition(set, 1));
    // The second slot counts only when it applies; otherwise a relative day left in it would raise
    // the version of a file that does not show it.
    const bool relative =
        countsFromToday(set, 0) || (set.secondConditionApplies() && countsFromToday(set, 1));
    const Json file{{"version", relative ? ConditionsFile::RelativeDaysVersion
                                         : ConditionsFile::FixedDaysVersion},
                    {"conditions", applied}};
    try {
        return file.dump(2) + "\n";
    } catch (const Json::type_error&) {
        // The one way a dump fails: a text that is not UTF-8.
        throw std::invalid_argument("a text of the conditions is not UTF-8");
    }
}

} // namespace conditionsfile

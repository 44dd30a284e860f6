#include "conditions/FieldLists.h"

#include "conditions/ConditionSet.h"
#include "conditions/TableReader.h"
#include "host/Fields.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

namespace conditions {

namespace {

// Always in the sales-stage list, whether or not any record has them yet.
constexpr std::string_view ClosedWonStage = "Closed/Won";
constexpr std::string_view LostStage = "Lost";

} // namespace

std::vector<std::string> dropDownListEntries(host::DropDownListTable& lists, std::int16_t scope)
{
    std::int16_t listScope = scope;
    lists.SetScope(listScope);
    // The count is as wide as the host gives it: a long list is read to its end.
    const std::int32_t count = lists.RecordCount();
    std::vector<std::string> entries;
    entries.reserve(static_cast<std::size_t>(std::max(count, 0)) + 1);
    // SetScope leaves the table on the list's first item.
    for (std::int32_t i = 0; i < count; ++i) {
        entries.push_back(lists.Data(host::field::ListItemText).toText());
        lists.MoveNext();
    }
    entries.emplace_back(EmptyItem);
    return entries;
}

std::vector<std::string> salesStageEntries(host::Table& sales, RunMonitor& monitor)
{
    // The fixed entries are known before the pass, so a record's "Lost" is not listed twice.
    std::unordered_set<std::string> listed{std::string(ClosedWonStage), std::string(LostStage)};
    std::vector<std::string> entries;
    TableReader reader(sales, monitor);
    reader.beginTask("Reading the sales stages");
    reader.scan([&](host::Table& table) {
        std::string stage = table.Data(host::field::SalesStage).toText();
        // An empty stage has "<<Empty>>" for its entry.
        if (!stage.empty() && listed.insert(stage).second)
            entries.push_back(std::move(stage));
    });
    entries.emplace_back(ClosedWonStage);
    entries.emplace_back(LostStage);
    entries.emplace_back(EmptyItem);
    return entries;
}

DateRange defaultCloseDateRange(host::LocalDateTime now)
{
    using namespace std::chrono;
    const year_month_day today{floor<days>(now)};
    const year_month_day lastDay{today.year() / today.month() / last};
    return {now, local_days{lastDay}};
}

} // namespace conditions

#include "conditionsfile/ConditionsFile.h"

#include "conditions/ConditionPanel.h"
#include "conditionsfile/SmallFile.h"
#include "conditionsfile/DatePeriod.h"
#include "conditionsfile/RelativeDay.h"
#include "jsoninput/Places.h"
#include "jsoninput/Quotes.h"
#include "jsoninput/StructureCheck.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <unordered_set>

namespace conditionsfile {

namespace {

using conditions::ConditionField;
using conditions::ConditionFields;
using conditions::ConditionSet;
using conditions::FieldKind;
using conditions::RelativeDates;
using conditions::ZeroDate;
using jsoninput::indexed;
using jsoninput::lineAndColumn;
using jsoninput::member;
using jsoninput::StructureCheck;
using nlohmann::json;

// The format nests four levels (the top level, "conditions", a condition, its items); a few more
// still let a misplaced small object or array be reported as the wrong kind at its place, and
// anything deeper is refused before it is walked.
constexpr std::size_t DeepestNesting = 8;

// The JSON text of a value, for quoting it in a problem: a long one is cut short, so that a
// problem stays one readable line.
std::string asJson(const json& value)
{
    return jsoninput::quotedValue(value);
}

// "\"a\", \"b\", \"c\"": the names a misspelt value could have had.
template <typename Entries, typename NameOf>
std::string quotedNames(const Entries& entries, NameOf nameOf)
{
    std::string names;
    for (const auto& entry : entries)
        names += (names.empty() ? "\"" : ", \"") + std::string(nameOf(entry)) + "\"";
    return names;
}

std::string ordinal(std::size_t slot)
{
    return slot == 0 ? "1st" : "2nd";
}

// The library's message without its kind and number ("[json.exception.parse_error.101]") and
// without its own place, which counts bytes rather than lines; the token it quotes cut short.
std::string syntaxProblem(std::string_view text, const json::parse_error& error)
{
    std::string description = jsoninput::withShortToken(error.what());
    const auto colon = description.find(": ", description.find("parse error"));
    if (colon != std::string::npos)
        description = description.substr(colon + 2);
    if (error.byte == 0)
        return description;
    return lineAndColumn(text, error.byte - 1) + ": " + description;
}

class Reader {
public:
    explicit Reader(std::chrono::local_days today) : m_today(today) {}

    ConditionsFile read(std::string_view text)
    {
        json document;
        try {
            document = StructureCheck::parse(text, m_file.problems, DeepestNesting);
        } catch (const json::parse_error& error) {
            m_file.problems.push_back(syntaxProblem(text, error));
            return finish();
        } catch (const StructureCheck::Stopped& stopped) {
            m_file.problems.push_back(stopped.problem);
            return finish();
        }
        if (!document.is_object()) {
            problem("top level", "not an object");
            return finish();
        }
        unknownFields(document, "", {"version", "conditions"});
        readVersion(document);
        readConditions(document);
        return finish();
    }

private:
    ConditionsFile finish()
    {
        if (!m_file.problems.empty())
            m_file.conditions.reset();
        return std::move(m_file);
    }

    void problem(const std::string& place, const std::string& what)
    {
        m_file.problems.push_back(place + ": " + what);
    }

    void unknownFields(const json& object, const std::string& place,
                       std::initializer_list<std::string_view> known)
    {
        for (const auto& [key, value] : object.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end())
                problem(member(place, key), "unknown field");
        }
    }

    void readVersion(const json& document)
    {
        const auto version = document.find("version");
        if (version == document.end())
            problem("version", "missing; this program reads versions 1 and 2");
        else if (!version->is_number_integer()
                 || (*version != ConditionsFile::FixedDaysVersion
                     && *version != ConditionsFile::RelativeDaysVersion))
            problem("version", "unsupported version " + asJson(*version)
                                   + "; this program reads versions 1 and 2");
        else
            m_version = version->get<int>();
    }

    void readConditions(const json& document)
    {
        const auto list = document.find("conditions");
        if (list == document.end()) {
            problem("conditions", "missing");
            return;
        }
        if (!list->is_array() || list->empty() || list->size() > ConditionSet::Slots) {
            problem("conditions", "not a list of one or two conditions");
            return;
        }
        ConditionSet& conditions = m_file.conditions.emplace();
        conditions.intApplySecond = list->size() == 2 ? 1 : 0;
        for (std::size_t slot = 0; slot < list->size(); ++slot)
            readCondition((*list)[slot], slot, conditions);
    }

    void readCondition(const json& condition, std::size_t slot, ConditionSet& conditions)
    {
        const std::string place = indexed("conditions", slot);
        if (!condition.is_object()) {
            problem(place, "not an object");
            return;
        }
        const auto field = requiredText(condition, "field", place);
        if (!field)
            return;
        const auto known = conditions::conditionField(*field);
        if (!known) {
            problem(member(place, "field"), "no field is named " + asJson(json(*field))
                                                + "; the fields are " + fieldNames());
            return;
        }
        conditions.strCondField[slot] = *field;
        switch (known->kind) {
        case FieldKind::List:
            unknownFields(condition, place, {"field", "items", "match"});
            readItems(condition, slot, place, conditions);
            break;
        case FieldKind::Date:
            unknownFields(condition, place, {"field", "from", "to", "period"});
            if (condition.contains("period"))
                readPeriod(condition, slot, place, conditions);
            else {
                RelativeDates& named = conditions.relativeDates[slot];
                conditions.datCondFrom[slot] = readDate(condition, "from", place, named.from);
                conditions.datCondTo[slot] = readDate(condition, "to", place, named.to);
            }
            break;
        case FieldKind::Numeric:
            unknownFields(condition, place, {"field", "min", "max"});
            conditions.strCondMin[slot] = readBound(condition, "min", place);
            conditions.strCondMax[slot] = readBound(condition, "max", place);
            break;
        }
    }

    static std::string fieldNames()
    {
        return quotedNames(ConditionFields, [](const ConditionField& field) { return field.name; });
    }

    std::optional<std::string> requiredText(const json& object, std::string_view key,
                                            const std::string& place)
    {
        const auto value = object.find(key);
        if (value == object.end()) {
            problem(member(place, key), "missing");
            return std::nullopt;
        }
        if (!value->is_string()) {
            problem(member(place, key), "not a text: " + asJson(*value));
            return std::nullopt;
        }
        return value->get<std::string>();
    }

    // As Done checks the list: at least one item is chosen. Every item is a text that the list
    // could show, each once.
    void readItems(const json& condition, std::size_t slot, const std::string& place,
                   ConditionSet& conditions)
    {
        const std::string itemsPlace = member(place, "items");
        const auto items = condition.find("items");
        if (items != condition.end() && !items->is_array()) {
            problem(itemsPlace, "not a list of texts: " + asJson(*items));
            return;
        }
        if (items == condition.end() || items->empty()) {
            problem(itemsPlace, conditions::noItemChosenText(slot));
            return;
        }
        std::vector<std::string>& chosen = conditions.strCondItems[slot];
        // The items seen so far, so that a repeat is found at once however long the list.
        std::unordered_set<std::string_view> seen;
        for (std::size_t i = 0; i < items->size(); ++i)
            readItem((*items)[i], indexed(itemsPlace, i), chosen, seen);
        conditions.booCondMatchAny[slot] = readMatch(condition, slot, place);
    }

    // `seen` views the texts of the parsed document, which outlives the reading.
    void readItem(const json& item, const std::string& place, std::vector<std::string>& chosen,
                  std::unordered_set<std::string_view>& seen)
    {
        if (!item.is_string()) {
            problem(place, "not a text: " + asJson(item));
            return;
        }
        const std::string& text = item.get_ref<const std::string&>();
        if (text.empty())
            problem(place, "an empty item; \"" + std::string(conditions::EmptyItem)
                               + "\" stands for an empty value");
        else if (!seen.insert(text).second)
            problem(place, "the item " + asJson(item) + " is given twice");
        else
            chosen.push_back(text);
    }

    // True for "any" (the editor's "Or", chosen from the start), false for "all".
    bool readMatch(const json& condition, std::size_t slot, const std::string& place)
    {
        const auto match = condition.find("match");
        if (match == condition.end() || *match == "any")
            return true;
        const std::string matchPlace = member(place, "match");
        if (*match != "all")
            problem(matchPlace, "neither \"any\" nor \"all\": " + asJson(*match));
        else if (slot != 0)
            problem(matchPlace, "the " + ordinal(slot) + " condition takes \"any\" only");
        return false;
    }

    // A day counted from today is also kept in `relativeForm`, as the file names it.
    host::LocalDateTime readDate(const json& condition, std::string_view key,
                                 const std::string& place, std::string& relativeForm)
    {
        const auto text = requiredText(condition, key, place);
        if (!text)
            return ZeroDate;
        if (RelativeDay::isRelativeForm(*text)) {
            relativeForm = *text;
            return readRelativeDay(*text, member(place, key));
        }
        // A day, as the date pickers hold it: a time of day would only be cut off.
        const auto date = text->size() == 10 ? host::parseDateTime(*text) : std::nullopt;
        if (!date) {
            problem(member(place, key), "not a date (yyyy-mm-dd): " + asJson(json(*text)));
            return ZeroDate;
        }
        return *date;
    }

    host::LocalDateTime readRelativeDay(const std::string& text, const std::string& place)
    {
        const auto day = RelativeDay::parse(text);
        if (!day) {
            problem(place, "not a day counted from today (today, today+N or today-N, N up to "
                               + std::to_string(RelativeDay::MostDays) + "): " + asJson(json(text)));
            return ZeroDate;
        }
        if (!countingFromTodayAllowed(text, place))
            return ZeroDate;
        const std::chrono::local_days resolved = day->resolve(m_today);
        if (!withinYears({resolved, resolved}, text, place))
            return ZeroDate;
        return resolved;
    }

    // Both days of the period, named instead of "from" and "to".
    void readPeriod(const json& condition, std::size_t slot, const std::string& place,
                    ConditionSet& conditions)
    {
        const std::string periodPlace = member(place, "period");
        if (condition.contains("from") || condition.contains("to"))
            problem(periodPlace, "either a period or \"from\" and \"to\", not both");
        const auto name = requiredText(condition, "period", place);
        if (!name)
            return;
        const auto period = DatePeriod::parse(*name);
        if (!period) {
            problem(periodPlace, "no period is named " + asJson(json(*name)) + "; the periods are "
                                     + periodNames());
            return;
        }
        if (!countingFromTodayAllowed(*name, periodPlace))
            return;
        const DayRange days = period->resolve(m_today);
        if (!withinYears(days, *name, periodPlace))
            return;
        conditions.datCondFrom[slot] = days.first;
        conditions.datCondTo[slot] = days.last;
        conditions.relativeDates[slot].period = *name;
    }

    static std::string periodNames()
    {
        return quotedNames(DatePeriod::Names, [](std::string_view name) { return name; });
    }

    // A file that says version 1 means the same on every day and to every program that reads
    // version 1: it names days only. (When the version itself is wrong, that is the problem.)
    bool countingFromTodayAllowed(const std::string& text, const std::string& place)
    {
        if (m_version != ConditionsFile::FixedDaysVersion)
            return true;
        problem(place, asJson(json(text)) + " counts from today, which needs \"version\": "
                           + std::to_string(ConditionsFile::RelativeDaysVersion));
        return false;
    }

    // Whether the days counted from today can be written and compared as dates.
    bool withinYears(const DayRange& days, const std::string& text, const std::string& place)
    {
        if (host::isInTextRange(days.first) && host::isInTextRange(days.last))
            return true;
        problem(place, asJson(json(text)) + " names a day outside the years 0000 to 9999");
        return false;
    }

    // As the bound boxes hold them: digits only, of any length, or nothing.
    std::string readBound(const json& condition, std::string_view key, const std::string& place)
    {
        const auto value = condition.find(key);
        if (value == condition.end())
            return {};
        const bool digitsOnly =
            value->is_string()
            && std::all_of(value->get_ref<const std::string&>().begin(),
                           value->get_ref<const std::string&>().end(),
                           [](char c) { return c >= '0' && c <= '9'; });
        if (!digitsOnly) {
            problem(member(place, key), "not a text of digits 0 to 9: " + asJson(*value));
            return {};
        }
        return value->get<std::string>();
    }

    std::chrono::local_days m_today;
    // The file's version, once it is known to be one this program reads.
    std::optional<int> m_version;
    ConditionsFile m_file;
};

} // namespace

ConditionsFile readConditionsFile(std::string_view text, std::chrono::local_days today)
{
    return Reader(today).read(text);
}

namespace {

// The conditions in what was read, or the one problem that kept it from being read.
ConditionsFile conditionsIn(SmallFile input, std::chrono::local_days today)
{
    if (!input.problem.empty())
        return {std::nullopt, {std::move(input.problem)}};
    return readConditionsFile(input.text, today);
}

} // namespace

ConditionsFile readConditionsFileAt(const std::filesystem::path& path,
                                   std::chrono::local_days today,
                                   const std::function<bool()>& stopRequested)
{
    return conditionsIn(readSmallFile(path, LargestConditionsFile, stopRequested), today);
}

ConditionsFile readConditionsStream(const ReadSome& readSome, std::chrono::local_days today)
{
    return conditionsIn(readSmallStream(readSome, LargestConditionsFile), today);
}

} // namespace conditionsfile

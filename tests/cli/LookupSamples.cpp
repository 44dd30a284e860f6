#include "LookupSamples.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace lookupsample {

using conditions::ConditionSet;
using namespace sample;

host::DatabaseContent salesOfFiveContacts()
{
    host::DatabaseContent content = contentWith({P, Q, R, S, T});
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
    return content;
}

Ids currentLookup()
{
    return {T, Q};
}

namespace {

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

QString day(host::LocalDateTime date)
{
    return text(host::formatDateTime(std::chrono::floor<std::chrono::days>(date)));
}

QJsonObject conditionIn(const ConditionSet& set, std::size_t slot)
{
    const std::string& field = set.strCondField[slot];
    QJsonObject condition{{"field", text(field)}};
    const auto index = conditions::conditionFieldIndex(field);
    switch (conditions::ConditionFields.at(index.value()).kind) {
    case conditions::FieldKind::List: {
        QJsonArray items;
        for (const auto& item : set.strCondItems[slot])
            items.append(text(item));
        condition["items"] = items;
        condition["match"] = set.booCondMatchAny[slot] ? "any" : "all";
        break;
    }
    case conditions::FieldKind::Date:
        condition["from"] = day(set.datCondFrom[slot]);
        condition["to"] = day(set.datCondTo[slot]);
        break;
    case conditions::FieldKind::Numeric:
        condition["min"] = text(set.strCondMin[slot]);
        condition["max"] = text(set.strCondMax[slot]);
        break;
    }
    return condition;
}

} // namespace

QByteArray conditionsFileFor(const ConditionSet& set)
{
    QJsonArray applied{conditionIn(set, 0)};
    if (set.intApplySecond == 1)
        applied.append(conditionIn(set, 1));
    return QJsonDocument(QJsonObject{{"version", 1}, {"conditions", applied}}).toJson();
}

} // namespace lookupsample

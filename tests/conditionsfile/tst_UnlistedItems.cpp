/*
 * Checks which items of a condition set are reported as missing from the host's lists. Each row
 * pairs a ConditionSet with the exact lines expected; the test slot opens the host's database,
 * passes its list table to itemsNotInHostLists and turns the result into text with told. The lines
 * are compared as a whole list, so order, count and condition numbers matter as well as wording.
 */
#include "SampleConditions.h"
#include "TestHost.h"
#include "TestMain.h"

#include "conditionsfile/UnlistedItems.h"

using conditions::ConditionSet;
using conditionsfile::UnlistedItem;
using namespace sample;

// The data table stores and fetches ConditionSet through Qt's metatype system, and the macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(ConditionSet)

namespace {

// What each unlisted item is told as.
QStringList told(const std::vector<UnlistedItem>& unlisted)
{
    QStringList lines;
    for (const UnlistedItem& item : unlisted)
        lines << QString::fromStdString(conditionsfile::describe(item));
    return lines;
}

} // namespace

// The items of list conditions that the host's drop-down lists do not hold, read from a real
// stand-in host whose lists are: products Widget, Gadget; types New; competitors none.
class TestUnlistedItems : public QObject {
    Q_OBJECT

private slots:
    void itemsNotInTheHostsLists_data()
    {
        QTest::addColumn<ConditionSet>("conditions");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("every item listed, <<Empty>> always")
            << listCondition("Products", {"Gadget", "Widget", "<<Empty>>"}) << QStringList{};
        QTest::newRow("a misspelling among listed items")
            << listCondition("Products", {"Widget", "Widgit", "Gadget"}, false)
            << QStringList{R"(condition 1: "Widgit" is not in the host's Products list)"};
        // Neither case nor a trailing blank is forgiven: of three near-identical items only "New"
        // matches.
        QTest::newRow("items compare exactly")
            << listCondition("Types", {"new", "New ", "New"})
            << QStringList{R"(condition 1: "new" is not in the host's Types list)",
                           R"(condition 1: "New " is not in the host's Types list)"};
        // With no competitors in the host, a named one is reported while <<Empty>> still passes.
        QTest::newRow("both conditions, an empty list")
            << withSecondList(listCondition("Types", {"Old"}), "Competitors", {"Rival Co", "<<Empty>>"})
            << QStringList{R"(condition 1: "Old" is not in the host's Types list)",
                           R"(condition 2: "Rival Co" is not in the host's Competitors list)"};
        // Each condition is checked by itself, so an item missing from both is reported twice,
        // under its own condition number.
        QTest::newRow("the same list for both conditions")
            << withSecondList(listCondition("Products", {"Gizmo"}), "Products", {"Widget", "Gizmo"})
            << QStringList{R"(condition 1: "Gizmo" is not in the host's Products list)",
                           R"(condition 2: "Gizmo" is not in the host's Products list)"};
        ConditionSet notApplied = withSecondList(listCondition("Products", {"Widget"}),
                                                 "Competitors", {"Rival Co"});
        // Rival Co was reported two rows above; with this switch at 0 the second condition is left
        // out.
        notApplied.intApplySecond = 0;
        QTest::newRow("a second condition that does not apply") << notApplied << QStringList{};
        QTest::newRow("sales stages come from the records")
            << listCondition("Sales Stages", {"Negotiation"}) << QStringList{};
        QTest::newRow("other kinds of field")
            << withSecondList(numericCondition("Amounts", "1", ""), "Sales Stages", {"X"})
            << QStringList{};
    }

    void itemsNotInTheHostsLists()
    {
        QFETCH(ConditionSet, conditions);
        QFETCH(QStringList, expected);
        TestHost host(contentWithShortLists());
        // Kept in a variable for the whole comparison, because a released database object detaches
        // its tables.
        auto database = host.openDatabase();
        QCOMPARE(told(conditionsfile::itemsNotInHostLists(conditions, *database->ListTable())),
                 expected);
    }
};

ORVALEN_TEST_GUILESS_MAIN(TestUnlistedItems)
#include "tst_UnlistedItems.moc"

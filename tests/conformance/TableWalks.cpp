/*
 * Checks how a host's tables behave: the order of a walk, the kind and text of field values, empty
 * tables and unknown field numbers. The parameterized tests start the host, take the table for the
 * case's TableKind and compare what it yields with values written out in the case lists. Reads
 * depend on the table's position, which MoveNext and MoveFirst change, so the order of steps
 * within a test matters. The expected values mirror the sample content, and a change to that
 * content needs the same change here.
 */
#include "HostConformance.h"

#include "host/Fields.h"

namespace {

using host::Fault;
using host::Value;
namespace field = host::field;

// Contact table fields that the hosts number alike beyond the contact ID.
constexpr std::int16_t ContactName = 2;
constexpr std::int16_t ContactCompany = 3;

struct WalkCase {
    std::string name;
    TableKind table;
    std::int16_t field;
    Ids values; // in the host's order
    // googletest finds this by argument-dependent lookup and prints the case's name with a
    // failure; without it the struct would appear as raw bytes.
    friend void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.name; }
};

class TableWalk : public HostConformance, public testing::WithParamInterface<WalkCase> {};

// A table stands on its first record, walks in the host's order as often as asked, and past its
// last record has no current record until MoveFirst.
TEST_P(TableWalk, FollowsTheHostsOrder)
{
    const WalkCase& c = GetParam();
    start();
    // The qualified name is needed: the variable being declared already hides the fixture's
    // table() within its own initializer.
    const auto table = HostConformance::table(database(), c.table);
    // Stops the test if the table is at its end although values are expected, because the Data
    // call below would then throw.
    ASSERT_EQ(table->isEOF(), c.values.empty());
    if (!c.values.empty()) {
        EXPECT_EQ(table->Data(c.field).toText(), c.values.front());
    }
    EXPECT_EQ(readAll(*table, c.field), c.values);
    // The second read must give the same list as the first, so a walk may not use up the records.
    EXPECT_EQ(readAll(*table, c.field), c.values);

    EXPECT_TRUE(table->isEOF());
    EXPECT_TRUE(fails(Fault::HostCallFailed, "No current record", [&] { table->Data(c.field); }));
    // Stepping on from the end must fail and still leave the table at its end, from where
    // MoveFirst brings it back.
    EXPECT_TRUE(fails(Fault::HostCallFailed, "No current record", [&] { table->MoveNext(); }));
    EXPECT_TRUE(table->isEOF());
    table->MoveFirst();
    // With the empty competitor list MoveFirst finds no record to stand on, so the table stays at
    // its end.
    EXPECT_EQ(table->isEOF(), c.values.empty());
}

// Repeated and empty values are there on purpose: a walk must neither merge the two sales of
// ZZZZZZ000001 nor skip the second sale, whose product is empty.
INSTANTIATE_TEST_SUITE_P(
    Sample, TableWalk,
    testing::Values(
        WalkCase{"sale_IDs", TableKind::Sales, field::SaleId,
                 {"S00000000009", "S00000000002", "S00000000005", "S00000000001"}},
        WalkCase{"sale_contacts", TableKind::Sales, field::SaleContactId,
                 {"ZZZZZZ000001", "AAAAAA000002", "ZZZZZZ000001", "MMMMMM000003"}},
        WalkCase{"products_with_an_empty_one", TableKind::Sales, field::Product,
                 {"Widget", "", "Gadget", "Widget"}},
        WalkCase{"contact_IDs", TableKind::Contacts, field::ContactId, sample::contactIds()},
        WalkCase{"contact_names", TableKind::Contacts, ContactName, {"Zoe", "Al", "Mo", "Bo"}},
        WalkCase{"contact_companies", TableKind::Contacts, ContactCompany,
                 {"Acme", "", "Mo & Co", "Bo Ltd"}},
        WalkCase{"product_list", TableKind::Products, field::ListItemText,
                 {"Widget", "Gadget", "Gizmo"}},
        WalkCase{"type_list", TableKind::Types, field::ListItemText, {"New", "Renewal"}},
        WalkCase{"empty_competitor_list", TableKind::Competitors, field::ListItemText, {}}),
    caseName<WalkCase>);

struct FieldCase {
    std::string name;
    TableKind table;
    int record; // counted from 0 in the host's order
    std::int16_t field;
    Value::Kind kind;
    std::string text;
    friend void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.name; }
};

class FieldKinds : public HostConformance, public testing::WithParamInterface<FieldCase> {};

TEST_P(FieldKinds, ReadAsTheirKind)
{
    const FieldCase& c = GetParam();
    start();
    const auto table = HostConformance::table(database(), c.table);
    // A new table stands on record 0, so record 3 takes three steps and reaches sale S00000000001.
    for (int i = 0; i < c.record; ++i)
        table->MoveNext();
    const Value value = table->Data(c.field);
    EXPECT_EQ(value.kind(), c.kind);
    EXPECT_EQ(value.toText(), c.text);
    // A missing value (Kind::Empty) and an empty text (Kind::Text) both count as empty and both
    // equal fromText(""); only kind() tells them apart.
    EXPECT_EQ(value.isEmpty(), c.text.empty());
    if (c.text.empty()) {
        EXPECT_EQ(value, Value::fromText(""));
    }
}

std::vector<FieldCase> fieldCases()
{
    using K = Value::Kind;
    // The texts also fix the formatting: a close date without a time prints as "2024-02-29", one
    // with a time as "2024-03-01 13:45:10", and an amount keeps no trailing zeros, as in "1200.5".
    std::vector<FieldCase> cases{
        {"product", TableKind::Sales, 0, field::Product, K::Text, "Widget"},
        {"type", TableKind::Sales, 0, field::Type, K::Text, "New"},
        {"empty_competitor_text", TableKind::Sales, 0, field::Competitor, K::Text, ""},
        {"stage", TableKind::Sales, 0, field::SalesStage, K::Text, "Prospect"},
        {"probability", TableKind::Sales, 0, field::Probability, K::Number, "50"},
        {"units", TableKind::Sales, 0, field::Units, K::Number, "3"},
        {"amount", TableKind::Sales, 0, field::Amount, K::Number, "1200.5"},
        {"close_date", TableKind::Sales, 0, field::CloseDate, K::Date, "2024-02-29"},
        {"close_date_and_time", TableKind::Sales, 2, field::CloseDate, K::Date,
         "2024-03-01 13:45:10"},
        {"negative_amount", TableKind::Sales, 2, field::Amount, K::Number, "-5"},
        {"zero_is_a_number", TableKind::Sales, 2, field::Probability, K::Number, "0"},
        {"fractional_units", TableKind::Sales, 3, field::Units, K::Number, "2.5"},
        {"missing_competitor", TableKind::Sales, 3, field::Competitor, K::Empty, ""},
        {"last_record_s_ID", TableKind::Sales, 3, field::SaleId, K::Text, "S00000000001"},
        {"contact_ID", TableKind::Contacts, 0, field::ContactId, K::Text, "ZZZZZZ000001"},
        {"contact_company", TableKind::Contacts, 2, ContactCompany, K::Text, "Mo & Co"},
        {"empty_contact_company", TableKind::Contacts, 1, ContactCompany, K::Text, ""},
        {"list_item", TableKind::Types, 1, field::ListItemText, K::Text, "Renewal"},
    };
    // The second sale has no value in these eight fields, so each must read as Kind::Empty. The
    // field number goes into the name because googletest demands unique names within a suite.
    for (const std::int16_t f : {field::Product, field::Type, field::Competitor, field::SalesStage,
                                 field::Probability, field::CloseDate, field::Units, field::Amount}) {
        cases.push_back(
            {"empty_field_" + std::to_string(f), TableKind::Sales, 1, f, K::Empty, ""});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sample, FieldKinds, testing::ValuesIn(fieldCases()),
                         caseName<FieldCase>);

// Fields read in any order, some for the first time midway, come from the current record.
TEST_F(HostConformance, FieldsComeFromTheCurrentRecord)
{
    start();
    const auto sales = database().sales();
    sales->MoveNext();
    sales->MoveNext();
    EXPECT_EQ(sales->Data(field::SaleId).toText(), "S00000000005");
    EXPECT_EQ(sales->Data(field::Product).toText(), "Gadget");
    // Reading the ID again after another field must not give a value from elsewhere.
    EXPECT_EQ(sales->Data(field::SaleId).toText(), "S00000000005");
    EXPECT_EQ(sales->Data(field::Competitor).toText(), "Rival Co");
    sales->MoveNext();
    // Product was already read on the third record, so a value kept from there would show up here
    // as "Gadget". CloseDate is read for the first time on this record.
    EXPECT_EQ(sales->Data(field::Product).toText(), "Widget");
    EXPECT_EQ(sales->Data(field::CloseDate).toText(), "1999-12-31 23:59:59");
    sales->MoveNext();
    EXPECT_TRUE(sales->isEOF());
}

class EmptyTable : public HostConformance, public testing::WithParamInterface<TableKind> {};

TEST_P(EmptyTable, IsAtItsEndAtOnce)
{
    start(sample::contentWith({}));
    const auto table = HostConformance::table(database(), GetParam());
    EXPECT_TRUE(table->isEOF());
    table->MoveFirst();
    EXPECT_TRUE(table->isEOF());
    // The contact table is asked for SaleId too: with no record to stand on, the fault is expected
    // to name the missing record, whatever the field.
    const std::int16_t someField =
        GetParam() == TableKind::Products ? field::ListItemText : field::SaleId;
    EXPECT_TRUE(fails(Fault::HostCallFailed, "No current record", [&] { table->Data(someField); }));
    EXPECT_TRUE(fails(Fault::HostCallFailed, "No current record", [&] { table->MoveNext(); }));
}

INSTANTIATE_TEST_SUITE_P(NoRecords, EmptyTable,
                         testing::Values(TableKind::Sales, TableKind::Contacts, TableKind::Products),
                         [](const testing::TestParamInfo<TableKind>& kind) -> std::string {
                             // Every kind but sales and contacts is named "list", so adding a
                             // second list kind to the values above needs a name of its own here,
                             // or googletest rejects the duplicate.
                             switch (kind.param) {
                             case TableKind::Sales:
                                 return "sales";
                             case TableKind::Contacts:
                                 return "contacts";
                             default:
                                 return "list";
                             }
                         });

struct UnknownFieldCase {
    std::string name;
    TableKind table;
    std::int16_t field;
    friend void PrintTo(const UnknownFieldCase& c, std::ostream* out) { *out << c.name; }
};

class UnknownField : public HostConformance,
                     public testing::WithParamInterface<UnknownFieldCase> {};

TEST_P(UnknownField, IsAFault)
{
    const UnknownFieldCase& c = GetParam();
    start();
    const auto table = HostConformance::table(database(), c.table);
    // At its end a table reports the missing current record instead, so the field number can only
    // be tested while a record is current.
    ASSERT_FALSE(table->isEOF());
    EXPECT_TRUE(fails(Fault::HostCallFailed, "Invalid field number " + std::to_string(c.field),
                      [&] { table->Data(c.field); }));
}

std::vector<UnknownFieldCase> unknownFieldCases()
{
    std::vector<UnknownFieldCase> cases;
    const auto add = [&cases](const std::string& table, TableKind kind,
                              std::initializer_list<int> fields) {
        for (const int f : fields) {
            // Test names may hold only letters, digits and underscores, so a minus sign is spelled
            // out: -1 in the sales table becomes "sales_minus_1". The cast is lossless as long as
            // the numbers below fit 16 bits; 32767 is the largest that does.
            cases.push_back({table + "_" + (f < 0 ? "minus_" : "") + std::to_string(std::abs(f)),
                             kind, static_cast<std::int16_t>(f)});
        }
    };
    // Which numbers are valid depends on the table: 2 is refused for sales but is ContactName in
    // the contact table, where 4 is the first number past ContactCompany.
    add("sales", TableKind::Sales, {0, 2, 26, 33, 35, 199, 203, -1, 32767});
    add("list", TableKind::Products, {0, 1, 25});
    add("contacts", TableKind::Contacts, {0, 4, 25, 26});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sample, UnknownField, testing::ValuesIn(unknownFieldCases()),
                         caseName<UnknownFieldCase>);

} // namespace

#pragma once

#include "host/DatabaseContent.h"
#include "host/LocalDateTime.h"

#include <string>
#include <vector>

// Contact IDs in order, as lookups and views hold them.
using Ids = std::vector<std::string>;

// Builders of host database content for tests, in standard C++ (a QtTest includes
// QtSampleContent.h instead). DatabaseContent is a plain struct, so a test states what it needs
// and nothing else:
//
//     using namespace sample;
//     host::DatabaseContent content;
//     content.contacts = {contact(P), contact(Q, "Bob Stone", "Acme")};
//     content.sales = {sale("S00000000001", Q).product("Widget").close(2025, 3, 14)};
//
// Vector order is the host's table order.
namespace sample {

// Four contact IDs for tests that do not care about names.
inline const std::string P = "PPPPPP000001";
inline const std::string Q = "QQQQQQ000002";
inline const std::string R = "RRRRRR000003";
inline const std::string S = "SSSSSS000004";

// A contact named "Contact <id>" without a company.
host::ContactRecord contact(const std::string& id);
host::ContactRecord contact(const std::string& id, const std::string& name,
                              const std::string& company = "");

// A sales/opportunity record: sale(id, contact) has every other field without a value; each
// setter gives it one and returns the builder, and the builder converts to a SaleRecord.
class Sale {
public:
    Sale(const std::string& id, const std::string& contact);

    Sale& product(const std::string& value) { return set(m_record.product, value); }
    Sale& type(const std::string& value) { return set(m_record.type, value); }
    Sale& competitor(const std::string& value) { return set(m_record.competitor, value); }
    Sale& stage(const std::string& value) { return set(m_record.stage, value); }
    Sale& probability(double value) { return set(m_record.probability, value); }
    Sale& units(double value) { return set(m_record.units, value); }
    Sale& amount(double value) { return set(m_record.amount, value); }
    Sale& close(host::LocalDateTime value) { return set(m_record.close, value); }
    Sale& close(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                int second = 0);

    operator host::SaleRecord() const { return m_record; }

private:
    template <typename Field, typename Value>
    Sale& set(Field& field, const Value& value)
    {
        field = value;
        return *this;
    }

    host::SaleRecord m_record;
};

Sale sale(const std::string& id, const std::string& contact);

// Contacts `contactIds` in this order, and one sale for each of `salesOf` in turn, with the IDs
// SALE00000001, SALE00000002, ... and no other field.
host::DatabaseContent contentWith(const Ids& contactIds, const Ids& salesOf = {});

// One contact, P, without sales, and short drop-down lists: products Widget, Gadget; types New;
// competitors none.
host::DatabaseContent contentWithShortLists();

// A small database whose table order differs from the order of its IDs, so that a reader that
// sorts by ID instead of following the table shows up:
//   contacts  ZZZZZZ000001 (Zoe, Acme), AAAAAA000002 (Al), MMMMMM000003 (Mo, Mo & Co),
//             BBBBBB000004 (Bo, Bo Ltd; no sales)
//   sales     S00000000009 Zoe   Widget New   ""       Prospect 50 3 1200.5 2024-02-29
//             S00000000002 Al    every optional field empty
//             S00000000005 Zoe   Gadget Renewal Rival Co Won  0 1 -5     2024-03-01 13:45:10
//             S00000000001 Mo    Widget New   (empty)  Lost     100 2.5 0  1999-12-31 23:59:59
//   lists     products Widget, Gadget, Gizmo; types New, Renewal; competitors empty
//   properties seed 7, contacts 4
host::DatabaseContent content();
// The contact IDs of content(), in table order.
Ids contactIds();

} // namespace sample

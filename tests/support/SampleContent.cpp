/*
 * Builds host records and whole database contents in memory. Sale collects its fields in one
 * SaleRecord through chained setters, and the content functions line such records up in table
 * order. contentWith() numbers its sales itself, while content() spells out a fixed set that
 * contactIds() repeats.
 */
#include "SampleContent.h"

#include <cstdio>

namespace sample {

host::ContactRecord contact(const std::string& id)
{
    return {id, "Contact " + id, ""};
}

host::ContactRecord contact(const std::string& id, const std::string& name,
                              const std::string& company)
{
    return {id, name, company};
}

Sale::Sale(const std::string& id, const std::string& contact)
{
    m_record.id = id;
    m_record.contact = contact;
}

Sale& Sale::close(int year, unsigned month, unsigned day, int hour, int minute, int second)
{
    return close(host::makeDateTime(year, month, day, hour, minute, second));
}

Sale sale(const std::string& id, const std::string& contact)
{
    return Sale(id, contact);
}

host::DatabaseContent contentWith(const Ids& contactIds, const Ids& salesOf)
{
    host::DatabaseContent result;
    for (const auto& id : contactIds)
        result.contacts.push_back(contact(id));
    int number = 0;
    // A contact named twice gets two sales, and an ID absent from contactIds still gets one, since
    // nothing compares the two lists.
    for (const auto& contactId : salesOf) {
        char id[16];
        // "SALE" and eight digits take 12 characters, 13 bytes with the terminator, of the 16. The
        // counter rises first, so numbering starts at 1.
        std::snprintf(id, sizeof id, "SALE%08d", ++number);
        result.sales.push_back(sale(id, contactId));
    }
    return result;
}

host::DatabaseContent content()
{
    host::DatabaseContent result;
    result.contacts = {contact("ZZZZZZ000001", "Zoe", "Acme"), contact("AAAAAA000002", "Al"),
                       contact("MMMMMM000003", "Mo", "Mo & Co"),
                       contact("BBBBBB000004", "Bo", "Bo Ltd")};
    // Values sit at the edges: a negative and a zero amount, probability 0 and 100, a leap day and
    // the last second of 1999. The first sale sets its competitor to "", while the last leaves it
    // unset.
    result.sales = {
        sale("S00000000009", "ZZZZZZ000001")
            .product("Widget")
            .type("New")
            .competitor("")
            .stage("Prospect")
            .probability(50)
            .units(3)
            .amount(1200.5)
            .close(2024, 2, 29),
        sale("S00000000002", "AAAAAA000002"),
        sale("S00000000005", "ZZZZZZ000001")
            .product("Gadget")
            .type("Renewal")
            .competitor("Rival Co")
            .stage("Won")
            .probability(0)
            .units(1)
            .amount(-5)
            .close(2024, 3, 1, 13, 45, 10),
        sale("S00000000001", "MMMMMM000003")
            .product("Widget")
            .type("New")
            .stage("Lost")
            .probability(100)
            .units(2.5)
            .amount(0)
            .close(1999, 12, 31, 23, 59, 59),
    };
    // Gizmo is in the list although no sale uses it.
    result.products = {"Widget", "Gadget", "Gizmo"};
    result.types = {"New", "Renewal"};
    result.properties = {{"seed", "7"}, {"contacts", "4"}};
    return result;
}

host::DatabaseContent contentWithShortLists()
{
    host::DatabaseContent result = contentWith({P});
    result.products = {"Widget", "Gadget"};
    result.types = {"New"};
    return result;
}

Ids contactIds()
{
    // Written out by hand, so it must change together with the contacts in content().
    return {"ZZZZZZ000001", "AAAAAA000002", "MMMMMM000003", "BBBBBB000004"};
}

} // namespace sample

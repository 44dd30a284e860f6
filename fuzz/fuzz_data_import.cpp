// The stand-in host's data import (`cmhost create FILE --from DATA.json`), up to the point of
// writing the database.
#include "FuzzChecks.h"

#include "DataImport.h"

#include <set>
#include <string>

namespace {

bool isHostId(const std::string& id)
{
    if (id.size() != 12)
        return false;
    for (const char c : id) {
        if (c < 0x21 || c > 0x7E)
            return false;
    }
    return true;
}

// What the import accepts is what the database may hold: IDs of the host's shape, unique per
// table, and sales of contacts that exist.
void requireWritableContent(const host::DatabaseContent& content, std::string_view text)
{
    std::set<std::string> contacts;
    for (const auto& contact : content.contacts) {
        fuzz::require(isHostId(contact.id) && contacts.insert(contact.id).second,
                      "a contact ID accepted is 12 printable characters, once", text);
    }
    std::set<std::string> sales;
    for (const auto& sale : content.sales) {
        fuzz::require(isHostId(sale.id) && sales.insert(sale.id).second,
                      "a sale ID accepted is 12 printable characters, once", text);
        fuzz::require(contacts.count(sale.contact) != 0, "a sale accepted has its contact", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::textOf(data, size);
    const auto result = cmhost::cli::DataImport::fromJson(text);
    for (const auto& problem : result.problems)
        fuzz::requirePrintable(problem);
    if (result.ok())
        requireWritableContent(result.content, text);
    return 0;
}

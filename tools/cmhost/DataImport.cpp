/*
 * Turns the text of a JSON data file into contacts, sales and lists, and gathers the problems it
 * meets as "place: what is wrong" lines instead of stopping at the first. StructureCheck parses
 * the text and shares the same problem list; a syntax error or an early stop there ends the read
 * with that one problem. Reader then walks the document: contacts first, because each sale's
 * contact is looked up among the IDs gathered from them, then sales and lists. Small helpers fetch
 * one field each, report a wrong one and give back nothing, so the walk goes on with an empty
 * value in its place.
 */
#include "DataImport.h"

#include "host/ContactId.h"
#include "host/LocalDateTime.h"
#include "host/QuotedText.h"
#include "jsoninput/Places.h"
#include "jsoninput/Quotes.h"
#include "jsoninput/StructureCheck.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <unordered_set>

namespace cmhost::cli {

namespace {

using jsoninput::indexed;
using jsoninput::lineAndColumn;
using jsoninput::member;
using jsoninput::StructureCheck;
using jsoninput::withShortToken;
using nlohmann::json;

// An array at the top level is named as such: "top level[2]".
std::string element(const std::string& place, std::size_t index)
{
    return indexed(place.empty() ? "top level" : place, index);
}

// The JSON text of a value, for quoting it in a problem; a long one is cut short.
std::string asJson(const json& value)
{
    return jsoninput::quotedValue(value);
}

// The JSON library's message without its kind and number ("[json.exception.parse_error.101]") and
// without its own place, which counts a character that ends a line as the start of the next one.
std::string libraryDescription(const json::exception& error)
{
    const std::string message = error.what();
    const auto parseError = message.find("parse error");
    if (parseError != std::string::npos) {
        const auto colon = message.find(": ", parseError);
        return colon == std::string::npos ? message : message.substr(colon + 2);
    }
    // Other kinds of exception carry no "parse error" text, so only the bracketed prefix goes:
    // "[json.exception.out_of_range.406] number overflow ..." becomes "number overflow ...".
    const auto end = message.find("] ");
    return message.front() == '[' && end != std::string::npos ? message.substr(end + 2) : message;
}

// "line 3, column 15: ..." for the character at which the parser stopped (`byte` counts from 1).
std::string syntaxProblem(std::string_view text, const json::exception& error)
{
    const auto* parseError = dynamic_cast<const json::parse_error*>(&error);
    const std::string description = withShortToken(libraryDescription(error));
    // Only a parse_error carries a byte position, and 0 gives no character to point at; without
    // this check the subtraction below would wrap round to the largest size_t. Byte 15 becomes
    // offset 14.
    if (!parseError || parseError->byte == 0)
        return description;
    return lineAndColumn(text, parseError->byte - 1) + ": " + description;
}

// The format nests three levels (the top level, "sales", one sale); a few more still let a
// misplaced small object or array be reported as the wrong type at its place.
constexpr std::size_t DeepestNesting = 8;

// Good for one read only: each return moves m_result out and m_contactIds keeps its entries, so a
// second read would start from leftovers. fromJson makes a new Reader for each call.
class Reader {
public:
    ImportResult read(std::string_view text)
    {
        json document;
        try {
            document =
                StructureCheck::parse(text, m_result.problems, DeepestNesting, {element, member});
        } catch (const json::exception& error) {
            // Assigned rather than appended: problems noted before the parser gave up are dropped,
            // and the syntax problem stands alone.
            m_result.problems = {syntaxProblem(text, error)};
            return std::move(m_result);
        } catch (const StructureCheck::Stopped& stopped) {
            m_result.problems = {stopped.problem};
            return std::move(m_result);
        }
        // A file holding just [] or 5 is valid JSON and gets past the parser. It has to end here,
        // as the steps below look up fields by name.
        if (!document.is_object()) {
            problem("top level", "not an object");
            return std::move(m_result);
        }
        unknownFields(document, "top level", {"contacts", "sales", "lists"});
        readContacts(document);
        readSales(document);
        readLists(document);
        return std::move(m_result);
    }

private:
    void problem(const std::string& place, const std::string& what)
    {
        m_result.problems.push_back(place + ": " + what);
    }

    // Looks at the keys alone, so an unknown field is a problem even when its value is null. Names
    // must match exactly, including upper and lower case.
    void unknownFields(const json& object, const std::string& place,
                       std::initializer_list<std::string_view> known)
    {
        for (const auto& [key, value] : object.items()) {
            bool isKnown = false;
            for (const auto name : known)
                isKnown = isKnown || key == name;
            // "top level" names the root only in messages about the root itself. For a field
            // directly in it the parent is passed as empty, while nested records pass their own
            // place, such as "sales[2]".
            if (!isKnown)
                problem(member(place == "top level" ? std::string() : place, key),
                        "unknown field");
        }
    }

    // The array under `key`; a missing or null array is an empty one.
    const json* array(const json& object, std::string_view key, const std::string& place)
    {
        const auto found = object.find(key);
        if (found == object.end() || found->is_null())
            return nullptr;
        // A wrong type is reported here and then looks to the caller just like a missing array, so
        // callers have a single null case to handle.
        if (!found->is_array()) {
            problem(place, "not an array");
            return nullptr;
        }
        return &*found;
    }

    // A member that may be missing or null (nullptr then).
    static const json* field(const json& object, std::string_view key)
    {
        const auto found = object.find(key);
        return found == object.end() || found->is_null() ? nullptr : &*found;
    }

    // Gives nullopt both for an absent value and for one of the wrong type, but only the second
    // adds a problem. An empty string counts as a value and is returned.
    std::optional<std::string> text(const json& object, std::string_view key,
                                    const std::string& place)
    {
        const json* value = field(object, key);
        if (!value)
            return std::nullopt;
        if (!value->is_string()) {
            problem(member(place, key), "not a string: " + asJson(*value));
            return std::nullopt;
        }
        return value->get<std::string>();
    }

    // Tells apart what text() treats alike: a missing or null field is reported here, a wrong type
    // by text(), so a bad field gets one problem and not two. An empty string satisfies the
    // requirement.
    std::optional<std::string> requiredText(const json& object, std::string_view key,
                                            const std::string& place)
    {
        if (!field(object, key)) {
            problem(member(place, key), "missing");
            return std::nullopt;
        }
        return text(object, key, place);
    }

    // A required ID; a text that is not a valid ID is still returned, so that records that refer
    // to it are not reported a second time.
    std::optional<std::string> id(const json& object, std::string_view key, const std::string& place)
    {
        auto value = requiredText(object, key, place);
        if (value && !host::ContactId::isWellFormed(*value))
            problem(member(place, key), "must be 12 printable ASCII characters: " + asJson(*value));
        return value;
    }

    // Whole numbers are accepted and converted, so 3 becomes 3.0; the text "3" is refused.
    std::optional<double> number(const json& object, std::string_view key, const std::string& place)
    {
        const json* value = field(object, key);
        if (!value)
            return std::nullopt;
        if (!value->is_number()) {
            problem(member(place, key), "not a number: " + asJson(*value));
            return std::nullopt;
        }
        return value->get<double>();
    }

    std::optional<host::LocalDateTime> date(const json& object, std::string_view key,
                                            const std::string& place)
    {
        const json* value = field(object, key);
        if (!value)
            return std::nullopt;
        // Stays empty for a value that is not a string as well as for text that does not parse, so
        // 20240115 and "2024-02-30" both end in the one report below.
        std::optional<host::LocalDateTime> result;
        if (value->is_string())
            result = host::parseDateTime(value->get_ref<const std::string&>());
        if (!result)
            problem(member(place, key), "not a date: " + asJson(*value));
        return result;
    }

    void readContacts(const json& document)
    {
        const json* contacts = array(document, "contacts", "contacts");
        if (!contacts)
            return;
        for (std::size_t i = 0; i < contacts->size(); ++i) {
            const std::string place = indexed("contacts", i);
            const json& item = (*contacts)[i];
            if (!item.is_object()) {
                problem(place, "not an object");
                continue;
            }
            unknownFields(item, place, {"id", "name", "company"});
            host::ContactRecord contact;
            const auto contactId = id(item, "id", place);
            // insert() gives false in `second` when the ID is already there, so the first record
            // with an ID passes and each later one is reported.
            if (contactId && !m_contactIds.insert(*contactId).second)
                problem(member(place, "id"), "duplicate ID " + asJson(*contactId));
            // Missing required values become empty texts so that the record is still added and the
            // rest of the file is checked. For the company an empty text is a normal result:
            // missing, null and "" all come out the same.
            contact.id = contactId.value_or("");
            contact.name = requiredText(item, "name", place).value_or("");
            contact.company = text(item, "company", place).value_or("");
            m_result.content.contacts.push_back(std::move(contact));
        }
    }

    void readSales(const json& document)
    {
        const json* sales = array(document, "sales", "sales");
        if (!sales)
            return;
        // Kept apart from the contact IDs, so a sale may have the same ID text as a contact; only
        // two sales sharing one are reported.
        std::unordered_set<std::string> saleIds;
        saleIds.reserve(sales->size());
        m_result.content.sales.reserve(sales->size());
        for (std::size_t i = 0; i < sales->size(); ++i) {
            const std::string place = indexed("sales", i);
            const json& item = (*sales)[i];
            if (!item.is_object()) {
                problem(place, "not an object");
                continue;
            }
            unknownFields(item, place,
                          {"id", "contact", "product", "type", "competitor", "stage",
                           "probability", "units", "amount", "close"});
            host::SaleRecord sale;
            const auto saleId = id(item, "id", place);
            if (saleId && !saleIds.insert(*saleId).second)
                problem(member(place, "id"), "duplicate ID " + asJson(*saleId));
            sale.id = saleId.value_or("");
            const auto contact = requiredText(item, "contact", place);
            // Relies on readContacts having run. If "contacts" is missing or is not an array, the
            // set is empty and every sale that names a contact is reported here.
            if (contact && !m_contactIds.count(*contact))
                problem(member(place, "contact"), "no such contact " + asJson(*contact));
            sale.contact = contact.value_or("");
            // These stay optional, unlike a contact's company: a missing or null field remains
            // nullopt and can be told from an empty text or a zero.
            sale.product = text(item, "product", place);
            sale.type = text(item, "type", place);
            sale.competitor = text(item, "competitor", place);
            sale.stage = text(item, "stage", place);
            sale.probability = number(item, "probability", place);
            sale.units = number(item, "units", place);
            sale.amount = number(item, "amount", place);
            sale.close = date(item, "close", place);
            m_result.content.sales.push_back(std::move(sale));
        }
    }

    void readLists(const json& document)
    {
        const json* lists = field(document, "lists");
        if (!lists)
            return;
        if (!lists->is_object()) {
            problem("lists", "not an object");
            return;
        }
        unknownFields(*lists, "lists", {"products", "types", "competitors"});
        m_result.content.products = readList(*lists, "products");
        m_result.content.types = readList(*lists, "types");
        m_result.content.competitors = readList(*lists, "competitors");
    }

    std::vector<std::string> readList(const json& lists, std::string_view key)
    {
        const std::string place = member("lists", key);
        std::vector<std::string> items;
        const json* list = array(lists, key, place);
        if (!list)
            return items;
        std::unordered_set<std::string> seen;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& item = (*list)[i];
            if (!item.is_string()) {
                problem(indexed(place, i), "not a string: " + asJson(item));
                continue;
            }
            const auto& itemText = item.get_ref<const std::string&>();
            // Compares the exact text, so "Pen" and "pen" are two items. In ["A","B","A"] the
            // problem is placed at index 2, the repeat. The set belongs to one list, so the same
            // text may appear in two different lists.
            if (!seen.insert(itemText).second)
                problem(indexed(place, i), "duplicate item " + asJson(item));
            items.push_back(itemText);
        }
        return items;
    }

    ImportResult m_result;
    // Every contact ID text given, valid or not (see id()).
    std::unordered_set<std::string> m_contactIds;
};

} // namespace

ImportResult DataImport::fromJson(std::string_view text)
{
    return Reader().read(text);
}

} // namespace cmhost::cli

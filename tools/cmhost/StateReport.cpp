/*
 * Renders a snapshot of the host's session either as one line of JSON or as a report to be read by
 * people. The JSON gives all views and their contacts in full; the report describes the newest
 * contact view and cuts contacts and sales at the given limits. Names and sales are not part of
 * the session state, so TextWriter fetches them through ListedDetails, backed by a database file
 * or by content in memory. text() chooses that source, or null for none; write() then prints the
 * general lines and hands the view to writeView, which looks up the listed contacts and prints
 * them one by one.
 */
#include "StateReport.h"

#include "host/LocalDateTime.h"
#include "host/QuotedText.h"
#include "host/Utf8Path.h"
#include "host/cmhost/DatabaseFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cmhost::cli {

namespace {

using Json = nlohmann::ordered_json;
using DatabaseFile::ContactSales;

// Searches from the back, as the last view in the list counts as the newest; views of other types
// are passed over. The pointer refers into `state` and is valid only as long as that is alive and
// unchanged. Null means there is no contact view.
const ViewState* newestContactView(const SessionState& state)
{
    const auto found = std::find_if(state.views.rbegin(), state.views.rend(),
                                    [](const ViewState& view) { return view.type == "CV"; });
    return found == state.views.rend() ? nullptr : &*found;
}

// One JSON value on one line; text that is not UTF-8 is repaired rather than refused.
std::string jsonText(const Json& value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Appends to `out` directly, so no JSON array has to be built first. The comma goes before each
// item but the first: no texts give [], two give ["a","b"].
void appendJsonTexts(std::string& out, const std::vector<std::string>& texts)
{
    out += '[';
    for (std::size_t place = 0; place < texts.size(); ++place) {
        if (place)
            out += ',';
        out += jsonText(texts[place]);
    }
    out += ']';
}

// Only a count of exactly 1 takes the singular: "0 contacts", "1 contact", "2 contacts".
std::string plural(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

constexpr const char* OutOfRange = "out of range";

// Amounts show with their cents up to 10^15, where a double still holds every whole unit; the
// table has no room for the hundreds of digits of the largest ones.
std::string amountText(const std::optional<double>& amount)
{
    constexpr double Largest = 1e15;
    if (!amount)
        return "-";
    // Written as a negated "less than" so that NaN, for which every comparison is false, lands
    // here too, along with the infinities and 1e15 itself.
    if (!(std::fabs(*amount) < Largest))
        return OutOfRange;
    // The bound above keeps the text short: the longest case, such as -999999999999999.88, has 19
    // characters, well within the buffer.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", *amount);
    return buffer;
}

std::string dateText(const std::optional<host::LocalDateTime>& date)
{
    if (!date)
        return "-";
    // The range is checked first, so formatDateTime only gets dates that have a text form.
    return host::isInTextRange(*date) ? host::formatDateTime(*date) : OutOfRange;
}


// Adds the quotation marks and escapes nothing, so text from outside has to go through printable()
// first, as writeView does.
std::string inQuotes(std::string text)
{
    text.insert(text.begin(), '"');
    text += '"';
    return text;
}

// A missing text and an empty one both show as "-", so a table cell is not left blank.
std::string orDash(const std::optional<std::string>& text)
{
    return text && !text->empty() ? host::printable(*text) : "-";
}

// Where the text report finds the contacts it lists and their sales: it asks only for those.
class ListedDetails {
public:
    virtual ~ListedDetails() = default;
    // The contacts among `ids`, in that order; unknown IDs are left out.
    virtual std::vector<host::ContactRecord> contacts(
        const std::vector<std::string>& ids) const = 0;
    // For each of `ids`: its first `limit` sales in the sales table's order and how many it has.
    virtual std::vector<ContactSales> salesOf(const std::vector<std::string>& ids,
                                              std::size_t limit) const = 0;
};

// Details from a database's content that is already in memory.
class ContentDetails : public ListedDetails {
public:
    explicit ContentDetails(const host::DatabaseContent& content)
        : m_content(content)
    {
    }

    std::vector<host::ContactRecord> contacts(const std::vector<std::string>& ids) const override
    {
        // The keys are views of the ID strings inside m_content, which outlives this map. emplace
        // keeps the first record should an ID occur twice.
        std::unordered_map<std::string_view, const host::ContactRecord*> byId;
        for (const auto& contact : m_content.contacts)
            byId.emplace(contact.id, &contact);
        std::vector<host::ContactRecord> found;
        for (const auto& id : ids) {
            if (const auto contact = byId.find(id); contact != byId.end())
                found.push_back(*contact->second);
        }
        return found;
    }

    std::vector<ContactSales> salesOf(const std::vector<std::string>& ids,
                                      std::size_t limit) const override
    {
        std::unordered_map<std::string_view, ContactSales> byContact;
        for (const auto& id : ids)
            byContact.emplace(id, ContactSales{});
        for (const auto& sale : m_content.sales) {
            const auto found = byContact.find(sale.contact);
            // The post-increment counts every sale of a listed contact but stores only the first
            // `limit`: with a limit of 2 and three sales, two are stored and the total is 3. The
            // total must go on past the limit, as the report derives its "... and 1 more" from it.
            if (found != byContact.end() && found->second.total++ < limit)
                found->second.first.push_back(sale);
        }
        std::vector<ContactSales> result;
        // Gives one entry per ID at the same position, which writeView relies on. Entries are
        // copied, not moved, so an ID listed twice gets its sales both times. at() cannot throw
        // here, since each ID was entered above.
        for (const auto& id : ids)
            result.push_back(byContact.at(id));
        return result;
    }

private:
    // Only a reference: the content must outlive this object.
    const host::DatabaseContent& m_content;
};

// Details read from a database file: only the listed contacts and their first sales.
class FileDetails : public ListedDetails {
public:
    explicit FileDetails(std::filesystem::path file)
        : m_file(std::move(file))
    {
    }

    std::vector<host::ContactRecord> contacts(const std::vector<std::string>& ids) const override
    {
        return DatabaseFile::readContacts(m_file, ids);
    }

    std::vector<ContactSales> salesOf(const std::vector<std::string>& ids,
                                      std::size_t limit) const override
    {
        return DatabaseFile::readSalesOf(m_file, ids, limit);
    }

private:
    std::filesystem::path m_file;
};

// Writes one report per object, because m_out gathers the text and is not cleared. `details` is
// not owned and must stay alive until write() returns.
class TextWriter {
public:
    // `details` is null when the open database is not to be read.
    TextWriter(const ListedDetails* details, ReportLimits limits)
        : m_details(details), m_limits(limits)
    {
    }

    std::string write(const SessionState& state)
    {
        if (!state.running) {
            m_out << "The host is not running.\n";
            return m_out.str();
        }
        m_out << "The host is running.\n";
        // Has to be set before writeView runs, as writeContact uses it to choose its wording.
        m_databaseUnreadable = state.databaseError.has_value();
        const std::string open = state.openDatabase
                                     ? host::printable(host::utf8FromPath(*state.openDatabase))
                                     : std::string("none");
        m_out << "Open database: " << open << "\n";
        if (state.databaseError)
            m_out << "The open database cannot be read: " << host::printable(*state.databaseError)
                  << "\n";
        m_out << "Current lookup: " << plural(state.currentLookup.size(), "contact", "contacts")
              << "\n";
        writeCommands(state);
        const ViewState* view = newestContactView(state);
        if (!view) {
            m_out << "No contact view.\n";
            return m_out.str();
        }
        // Passes the number of views of every type, not just of contact views.
        writeView(*view, state.views.size());
        return m_out.str();
    }

private:
    void writeCommands(const SessionState& state)
    {
        m_out << "Commands received:";
        if (state.commands.empty())
            m_out << " none";
        for (const int command : state.commands)
            m_out << " " << command;
        m_out << "\n";
    }

    void writeView(const ViewState& view, std::size_t viewCount)
    {
        m_out << "Newest contact view (" << plural(viewCount, "view", "views")
              << " since the host started): active tab "
              << (view.activeTab ? inQuotes(host::printable(*view.activeTab)) : std::string("none"))
              << ", "
              << plural(view.contacts.size(), "contact", "contacts") << "\n";
        // Cut before anything is looked up, so details are requested only for contacts that will
        // be printed. With 25 contacts and a limit of 10, ten are listed and the last line says
        // "... and 15 more contacts".
        const std::size_t listed = std::min(view.contacts.size(), m_limits.contacts);
        const std::vector<std::string> shown(view.contacts.begin(),
                                             view.contacts.begin() + std::ptrdiff_t(listed));
        // A view without an active tab compares unequal to SalesTab. The check of m_details also
        // guards the call through it below.
        const bool withSales = view.activeTab == StateReport::SalesTab && m_details;
        const auto contacts = contactsById(shown);
        const auto sales = withSales ? m_details->salesOf(shown, m_limits.salesPerContact)
                                     : std::vector<ContactSales>();
        for (std::size_t place = 0; place < shown.size(); ++place) {
            writeContact(shown[place], contacts);
            // Sales are matched by position and contacts by ID: salesOf answers for each ID,
            // whereas contacts() leaves unknown ones out and so cannot be matched by place.
            if (withSales)
                writeSales(sales.at(place));
        }
        if (view.contacts.size() > listed)
            m_out << "  ... and " << plural(view.contacts.size() - listed, "more contact",
                                            "more contacts")
                  << "\n";
    }

    std::unordered_map<std::string, host::ContactRecord> contactsById(
        const std::vector<std::string>& ids) const
    {
        std::unordered_map<std::string, host::ContactRecord> result;
        if (!m_details)
            return result;
        // Moving the record in the same call is fine: the pair builds its key, a copy of the ID,
        // before it takes over the record.
        for (auto& contact : m_details->contacts(ids))
            result.emplace(contact.id, std::move(contact));
        return result;
    }

    void writeContact(const std::string& id,
                      const std::unordered_map<std::string, host::ContactRecord>& contacts)
    {
        const auto found = contacts.find(id);
        m_out << "  " << host::printable(id) << "  ";
        // Must come first: when the database cannot be read there are no details, the map is
        // empty, and each contact would otherwise be shown as not in the database.
        if (m_databaseUnreadable)
            m_out << "(the open database cannot be read)";
        else if (found == contacts.end())
            m_out << "(not in the open database)";
        else if (found->second.company.empty())
            m_out << host::printable(found->second.name);
        else
            m_out << host::printable(found->second.name) << ", " << host::printable(found->second.company);
        m_out << "\n";
    }

    void writeSales(const ContactSales& sales)
    {
        if (sales.total == 0) {
            m_out << "      no sales/opportunities\n";
            return;
        }
        // The headings are the first row, so they count towards the column widths like any other
        // cell.
        std::vector<std::vector<std::string>> rows{{"Product", "Stage", "Amount", "Close date"}};
        for (const host::SaleRecord& sale : sales.first)
            rows.push_back({orDash(sale.product), orDash(sale.stage), amountText(sale.amount),
                            dateText(sale.close)});
        writeTable(rows);
        // The total covers sales that were not fetched: 8 in total with 5 shown gives "... and 3
        // more sales/opportunities".
        if (sales.total > sales.first.size())
            m_out << "      ... and "
                  << plural(sales.total - sales.first.size(), "more sale/opportunity",
                            "more sales/opportunities")
                  << "\n";
    }

    // Columns as wide as their widest cell; amounts right-aligned.
    void writeTable(const std::vector<std::vector<std::string>>& rows)
    {
        // Needs at least one row, and no row longer than the first; writeSales ensures both with
        // its heading row and four cells in each.
        std::vector<std::size_t> widths(rows.front().size(), 0);
        for (const auto& row : rows)
            for (std::size_t column = 0; column < row.size(); ++column)
                widths[column] = std::max(widths[column], row[column].size());
        for (const auto& row : rows) {
            std::string line = "      ";
            for (std::size_t column = 0; column < row.size(); ++column) {
                const std::string padding(widths[column] - row[column].size(), ' ');
                // Column 2 is "Amount" in the rows writeSales builds; reordering the columns there
                // means changing this number too.
                const bool rightAligned = column == 2;
                line += rightAligned ? padding + row[column] : row[column] + padding;
                line += "  ";
            }
            // Takes off the padding and gap after the last cell, so lines do not end in blanks.
            line.erase(line.find_last_not_of(' ') + 1);
            m_out << line << "\n";
        }
    }

    const ListedDetails* m_details;
    ReportLimits m_limits;
    bool m_databaseUnreadable = false;
    std::ostringstream m_out;
};

} // namespace

// Writes the same keys whether or not the host is running, with "open" as null when no database is
// open. Only "open_error" comes and goes: it appears just when there is an error.
std::string StateReport::json(const SessionState& state)
{
    // Written piece by piece: a lookup or a view of a million contacts would otherwise be held a
    // second time, and many times larger, as a JSON tree.
    std::string out =
        "{\"running\":" + jsonText(state.running) + ",\"open\":"
        + (state.openDatabase ? jsonText(host::utf8FromPath(*state.openDatabase)) : "null");
    if (state.databaseError)
        out += ",\"open_error\":" + jsonText(*state.databaseError);
    out += ",\"current_lookup\":";
    appendJsonTexts(out, state.currentLookup);
    out += ",\"views\":[";
    for (std::size_t place = 0; place < state.views.size(); ++place) {
        const ViewState& view = state.views[place];
        out += place ? ",{\"type\":" : "{\"type\":";
        out += jsonText(view.type) + ",\"active_tab\":" +
               (view.activeTab ? jsonText(*view.activeTab) : "null") + ",\"contacts\":";
        appendJsonTexts(out, view.contacts);
        out += "}";
    }
    out += "],\"commands\":" + jsonText(state.commands) + "}";
    return out;
}

std::string StateReport::text(const SessionState& state, ReportLimits limits)
{
    // This check also makes the dereference below valid, as needsDatabase is true only with an
    // open database. The file is not touched otherwise.
    if (!needsDatabase(state))
        return TextWriter(nullptr, limits).write(state);
    const FileDetails details(*state.openDatabase);
    return TextWriter(&details, limits).write(state);
}

// For a caller that already has the content in memory. A null `database` leaves contacts without
// names and omits the sales.
std::string StateReport::text(const SessionState& state, const host::DatabaseContent* database,
                              ReportLimits limits)
{
    if (!database)
        return TextWriter(nullptr, limits).write(state);
    const ContentDetails details(*database);
    return TextWriter(&details, limits).write(state);
}

// True only when the report has contacts to look up and a database to find them in. The active tab
// does not matter, because names and companies are shown on any tab.
bool StateReport::needsDatabase(const SessionState& state)
{
    return state.running && state.openDatabase && !state.databaseError && newestContactView(state);
}

} // namespace cmhost::cli

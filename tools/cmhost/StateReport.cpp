#include "StateReport.h"

#include "host/LocalDateTime.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace cmhost::cli {

namespace {

using Json = nlohmann::ordered_json;

const ViewState* newestContactView(const SessionState& state)
{
    const auto found = std::find_if(state.views.rbegin(), state.views.rend(),
                                    [](const ViewState& view) { return view.type == "CV"; });
    return found == state.views.rend() ? nullptr : &*found;
}

std::string plural(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string amountText(const std::optional<double>& amount)
{
    if (!amount)
        return "-";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", *amount);
    return buffer;
}

std::string orDash(const std::optional<std::string>& text)
{
    return text && !text->empty() ? *text : "-";
}

// The first sales of each listed contact, in the sales table's order, and how many there are.
struct ContactSales {
    std::vector<const SaleRecord*> shown;
    std::size_t total = 0;
};

std::unordered_map<std::string, ContactSales> salesOf(const std::vector<std::string>& contacts,
                                                      const DatabaseContent& database,
                                                      std::size_t limit)
{
    std::unordered_map<std::string, ContactSales> result;
    for (const auto& id : contacts)
        result.emplace(id, ContactSales{});
    for (const auto& sale : database.sales) {
        const auto found = result.find(sale.contact);
        if (found == result.end())
            continue;
        if (found->second.total++ < limit)
            found->second.shown.push_back(&sale);
    }
    return result;
}

class TextWriter {
public:
    TextWriter(const DatabaseContent* database, ReportLimits limits)
        : m_database(database), m_limits(limits)
    {
    }

    std::string write(const SessionState& state)
    {
        if (!state.running) {
            m_out << "The host is not running.\n";
            return m_out.str();
        }
        m_out << "The host is running.\n";
        m_out << "Open database: "
              << (state.openDatabase ? state.openDatabase->string() : std::string("none")) << "\n";
        m_out << "Current lookup: " << plural(state.currentLookup.size(), "contact", "contacts")
              << "\n";
        writeCommands(state);
        const ViewState* view = newestContactView(state);
        if (!view) {
            m_out << "No contact view.\n";
            return m_out.str();
        }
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
              << (view.activeTab ? "\"" + *view.activeTab + "\"" : std::string("none")) << ", "
              << plural(view.contacts.size(), "contact", "contacts") << "\n";
        const std::size_t listed = std::min(view.contacts.size(), m_limits.contacts);
        const std::vector<std::string> shown(view.contacts.begin(),
                                             view.contacts.begin() + std::ptrdiff_t(listed));
        const bool withSales = view.activeTab == StateReport::SalesTab && m_database;
        std::unordered_map<std::string, ContactSales> sales;
        if (withSales)
            sales = salesOf(shown, *m_database, m_limits.salesPerContact);
        const auto names = contactsById(shown);
        for (const auto& id : shown) {
            writeContact(id, names);
            if (withSales)
                writeSales(sales[id]);
        }
        if (view.contacts.size() > listed)
            m_out << "  ... and " << plural(view.contacts.size() - listed, "more contact",
                                            "more contacts")
                  << "\n";
    }

    std::unordered_map<std::string, const ContactRecord*> contactsById(
        const std::vector<std::string>& ids) const
    {
        std::unordered_map<std::string, const ContactRecord*> result;
        for (const auto& id : ids)
            result.emplace(id, nullptr);
        if (!m_database)
            return result;
        for (const auto& contact : m_database->contacts) {
            const auto found = result.find(contact.id);
            if (found != result.end())
                found->second = &contact;
        }
        return result;
    }

    void writeContact(const std::string& id,
                      const std::unordered_map<std::string, const ContactRecord*>& names)
    {
        const ContactRecord* contact = names.at(id);
        m_out << "  " << id << "  ";
        if (!contact)
            m_out << "(not in the open database)";
        else if (contact->company.empty())
            m_out << contact->name;
        else
            m_out << contact->name << ", " << contact->company;
        m_out << "\n";
    }

    void writeSales(const ContactSales& sales)
    {
        if (sales.total == 0) {
            m_out << "      no sales/opportunities\n";
            return;
        }
        std::vector<std::vector<std::string>> rows{{"Product", "Stage", "Amount", "Close date"}};
        for (const SaleRecord* sale : sales.shown)
            rows.push_back({orDash(sale->product), orDash(sale->stage), amountText(sale->amount),
                            sale->close ? host::formatDateTime(*sale->close) : "-"});
        writeTable(rows);
        if (sales.total > sales.shown.size())
            m_out << "      ... and "
                  << plural(sales.total - sales.shown.size(), "more sale/opportunity",
                            "more sales/opportunities")
                  << "\n";
    }

    // Columns as wide as their widest cell; amounts right-aligned.
    void writeTable(const std::vector<std::vector<std::string>>& rows)
    {
        std::vector<std::size_t> widths(rows.front().size(), 0);
        for (const auto& row : rows)
            for (std::size_t column = 0; column < row.size(); ++column)
                widths[column] = std::max(widths[column], row[column].size());
        for (const auto& row : rows) {
            std::string line = "      ";
            for (std::size_t column = 0; column < row.size(); ++column) {
                const std::string padding(widths[column] - row[column].size(), ' ');
                const bool rightAligned = column == 2;
                line += rightAligned ? padding + row[column] : row[column] + padding;
                line += "  ";
            }
            line.erase(line.find_last_not_of(' ') + 1);
            m_out << line << "\n";
        }
    }

    const DatabaseContent* m_database;
    ReportLimits m_limits;
    std::ostringstream m_out;
};

} // namespace

std::string StateReport::json(const SessionState& state)
{
    Json views = Json::array();
    for (const auto& view : state.views) {
        views.push_back({{"type", view.type},
                         {"active_tab", view.activeTab ? Json(*view.activeTab) : Json(nullptr)},
                         {"contacts", view.contacts}});
    }
    const Json report{
        {"running", state.running},
        {"open", state.openDatabase ? Json(state.openDatabase->string()) : Json(nullptr)},
        {"current_lookup", state.currentLookup},
        {"views", views},
        {"commands", state.commands},
    };
    return report.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string StateReport::text(const SessionState& state, const DatabaseContent* database,
                              ReportLimits limits)
{
    return TextWriter(database, limits).write(state);
}

bool StateReport::needsDatabase(const SessionState& state)
{
    return state.running && state.openDatabase && newestContactView(state);
}

} // namespace cmhost::cli

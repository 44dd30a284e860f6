#pragma once

#include "host/DatabaseContent.h"
#include "host/cmhost/SessionState.h"

#include <cstddef>
#include <string>

namespace cmhost::cli {

// How much of a large view the text report lists before it says "... and N more".
struct ReportLimits {
    std::size_t contacts = 50;
    std::size_t salesPerContact = 10;
};

// What `cmhost show` prints about the host's session.
class StateReport {
public:
    // The tab whose contents the text report lists under each contact.
    static constexpr const char* SalesTab = "Sales/Opportunities";

    // One line of JSON: running, open, current_lookup, views (type, active_tab, contacts) and
    // commands.
    static std::string json(const SessionState& state);

    // For a person: whether the host runs, its open database, the size of the current lookup and
    // the newest contact view with its contacts. Reads from the open database only the contacts
    // it lists and, on the sales tab, their first sales, so that its cost follows its length.
    static std::string text(const SessionState& state, ReportLimits limits = {});

    // The same, with the open database's content already in memory; `database` is only looked at
    // when needsDatabase() says so and may be null otherwise.
    static std::string text(const SessionState& state, const host::DatabaseContent* database,
                            ReportLimits limits = {});

    // True when text() lists contacts, whose names come from the open database.
    static bool needsDatabase(const SessionState& state);
};

} // namespace cmhost::cli

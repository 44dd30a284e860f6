#pragma once

#include "app/HostObjects.h"
#include "app/HostTables.h"
#include "conditions/ConditionSet.h"
#include "conditions/ContactExplanation.h"
#include "conditions/IdString.h"
#include "conditions/LookupMode.h"
#include "conditions/LookupOutcome.h"
#include "conditions/RunMonitor.h"

#include <functional>
#include <string>
#include <string_view>

namespace app {

// One lookup from start to end, as the host sees it, for the dialogs and the command line alike:
// attach to the host, load its database, collect the contacts, have the host show them, release
// the host's objects. The run owns the host object variables it sets: each front end makes its
// own run (the start-up the dialogs', the command its own), and whatever the run still holds goes
// when the run ends. Each step makes its host calls in a fixed order, the same for both front
// ends. Every failing host call is a fault; a step that uses an object that was never set is
// fault 91.
class LookupRun : public HostTables {
public:
    // Where the host is to save the lookup that is current at start; asked once the database is
    // attached. An empty path: the run needs no saved lookup (Replace), so none is written.
    using SavedLookupPlace = std::function<std::string()>;

    LookupRun() = default;
    ~LookupRun() override = default;

    // The condition editor and the main dialog read the tables of the run's database: the run
    // stays where it is.
    LookupRun(const LookupRun&) = delete;
    LookupRun& operator=(const LookupRun&) = delete;

    // The application with its views, and whether the host has a database open. False when it
    // has none: the application is released then; its views stay until the run ends.
    bool attach();

    // The database, its list and contact tables, and the lookup current at start saved where
    // `place` says. Needs the application.
    void load(const SavedLookupPlace& place);

    // The collect: the contacts to show, every contact with a sales/opportunity record or those
    // whose records meet `conditions` (which the run may complete with default bounds), combined
    // with the lookup current at start as `mode` says, with the figures of the outcome. It only
    // reads the host, so its outcome may be shown later, or never. The monitor may stop the run
    // (conditions::RunStopped).
    conditions::LookupOutcome collectAllContacts(conditions::LookupMode mode,
                                                 conditions::RunMonitor& monitor);
    conditions::LookupOutcome collectContactsMeeting(conditions::ConditionSet& conditions,
                                                     conditions::LookupMode mode,
                                                     conditions::RunMonitor& monitor);

    // Why one contact is or is not among those the lookup finds: one pass over the sales table,
    // as the collect's (see conditions::explainContact); `conditions` null for every contact with
    // a sales/opportunity record.
    conditions::ContactExplanation explainContact(std::string_view contactId,
                                                  conditions::ConditionSet* conditions,
                                                  conditions::RunMonitor& monitor);
    // Whether the database has the contact: a walk of its contact table up to the contact. Ask it
    // before the lookup current at start is loaded into that table.
    bool databaseHasContact(std::string_view contactId, conditions::RunMonitor& monitor);
    // Whether the lookup current at start holds the contact: the host loads the saved lookup into
    // the contact table, which is walked up to the contact.
    bool currentLookupHas(std::string_view contactId, conditions::RunMonitor& monitor);

    // How a show ended.
    enum class ShowResult {
        Shown,
        // The host has no database open any more, or another one than the run read: the host
        // is left as it was.
        DatabaseClosed,
        AnotherDatabaseOpen,
    };

    // Has the host open a new contact view with exactly `contactIds`, its Sales/Opportunities tab
    // in front. Before the host changes anything, the run makes sure that the host still has the
    // database open that the run read: where the host can tell which one it has open, as part of
    // the host's first change; elsewhere only that a database is open. Once the host has opened
    // the view, a lookup that the host refuses and names (a contact it does not have) is the
    // host's fault, its text saying that the host now shows a new, empty contact view; any other
    // fault there says that the host opened a new contact view whose content is not known.
    [[nodiscard]] ShowResult show(const conditions::IdString& contactIds);
    // The user's words for a show that left the host as it was.
    static std::string leftAsItWasText(ShowResult result);
    // Whether the host still has a database open, for a caller that met a fault while it read the
    // host: false also when the host does not answer.
    bool hostHasDatabaseOpen() noexcept;
    // Whether show has got past its check: from then on the host may have changed.
    bool hasBegunShowing() const { return m_showing; }

    // The application's objects: the view, the views and the application.
    void releaseApplication();
    // The database's objects: the contact table, then the database, which is closed first. The
    // list and sales tables go with the process.
    void releaseDatabase();
    // Both, in this order.
    void release();
    // The sales table, after a run that was stopped: the next run asks the database for it afresh.
    void releaseSalesTable();

    // The drop-down list table of the loaded database.
    host::DropDownListTable& dropDownLists() override;
    // The sales table, asked of the loaded database; the run holds it until it is asked again, it
    // is released, or the run ends.
    host::Table& salesTable() override;

    // The host object variables as the run has set them (what is held, and what is released).
    const HostObjects& objects() const { return m_objects; }

private:
    conditions::LookupOutcome combineWithCurrentLookup(conditions::IdString contactIds,
                                                       conditions::LookupMode mode,
                                                       conditions::RunMonitor& monitor);

    HostObjects m_objects;
    // Where the load had the host write the lookup current at start; Add, Narrow and Remove have
    // the host load it back.
    std::string m_savedLookupPath;
    // Which database the load attached to, as the host names it; empty when the host cannot tell.
    std::string m_databaseIdentity;
    bool m_showing = false;
};

} // namespace app

#pragma once

#include "app/LookupRun.h"
#include "cli/LookupRequest.h"
#include "conditions/ConditionSet.h"
#include "conditions/IdString.h"
#include "conditions/RunMonitor.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace cli {

struct ExplainedContact;

// What the command needs from the program that starts it: how the host is found, and the
// previous-instance test that the dialogs take too.
struct CommandWiring {
    // Makes the host reachable (app::setHostConnector); throws a fault when it cannot.
    std::function<void()> findHost;
    // True when no other instance of the program runs; this one then holds the lock until the
    // process ends.
    std::function<bool()> acquireInstance;
};

// The exit statuses of the command.
namespace status {
constexpr int Found = 0;
constexpr int Fault = 1;
constexpr int Refused = 2; // bad usage, a bad conditions file, or the run could not start
constexpr int NoneFound = 3;
// Stopped by a signal before the host was to show anything; the process then ends as the signal
// asks.
constexpr int Stopped = 130;
} // namespace status

// `orvalen lookup`: the main dialog's OK run without the dialog. It takes the lookup run that the
// start and the main dialog take, so it makes their host calls in their order and, unless it is a
// dry run, leaves the host showing exactly what the dialog would. The contacts found go to
// standard output; messages, the fault report and the progress line to standard error.
class LookupCommand {
public:
    LookupCommand(LookupRequest request, CommandWiring wiring);

    // Runs the command and gives its exit status.
    int run();

private:
    bool readsStandardInput() const;
    // The conditions' source as messages name it.
    QString conditionsName() const;
    bool readConditions();
    int attachAndRun();
    bool acquireInstance();
    bool checkListedItems();
    conditions::LookupOutcome collectTheLookup(conditions::RunMonitor& progress);
    bool explains() const;
    std::optional<ExplainedContact> explainTheContact(conditions::RunMonitor& progress);
    int writeExplanation(const std::optional<ExplainedContact>& contact);
    void writeResult(const conditions::IdString& contactIds, bool shown) const;
    std::string resultText(const conditions::IdString& contactIds, bool shown) const;
    app::LookupRun::ShowResult showTheLookup(const conditions::IdString& contactIds);
    int reportStopped();
    void releaseWhatIsHeld();
    // Ends the run (conditions::RunStopped) when a signal has asked it to stop.
    static void stopIfRequested();

    LookupRequest m_request;
    CommandWiring m_wiring;
    conditions::ConditionSet m_conditions;
    // The command's own run, with its own host objects: it shares no state with the dialogs.
    app::LookupRun m_run;
};

} // namespace cli

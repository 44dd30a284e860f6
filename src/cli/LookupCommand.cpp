#include "cli/LookupCommand.h"

#include "app/Clock.h"
#include "app/FaultText.h"
#include "cli/ContactExplanationOutput.h"
#include "cli/InterruptWatch.h"
#include "cli/PlatformConsole.h"
#include "cli/PrivateLookupFolder.h"
#include "cli/StandardStreams.h"
#include "cli/TerminalProgress.h"
#include "conditionsfile/ConditionsFile.h"
#include "conditionsfile/EmptyRanges.h"
#include "conditionsfile/UnlistedItems.h"
#include "host/Fault.h"
#include "host/LocalDateTime.h"
#include "host/QuotedText.h"

#include <nlohmann/json.hpp>

namespace cli {

namespace {

using conditions::IdString;
using conditions::LookupMode;

// The run's progress on standard error, when that is a terminal; a signal stops the run at the
// next record.
TerminalProgress progressLine()
{
    return TerminalProgress(platform::progressLineFor(stderr), &InterruptWatch::stopRequested);
}

// The days that each applied date condition stands for, for a script to log: days counted from
// today differ from run to run. [{"condition": 2, "from": "2024-04-01", "to": "2024-06-30"}].
nlohmann::ordered_json resolvedDays(const conditions::ConditionSet& set)
{
    const auto day = [](host::LocalDateTime date) {
        return host::formatDateTime(std::chrono::floor<std::chrono::days>(date));
    };
    auto days = nlohmann::ordered_json::array();
    for (std::size_t slot = 0; slot < set.appliedConditionCount(); ++slot) {
        const auto field = conditions::conditionField(set.strCondField[slot]);
        if (!field || field->kind != conditions::FieldKind::Date)
            continue;
        nlohmann::ordered_json condition;
        condition["condition"] = slot + 1;
        condition["from"] = day(set.datCondFrom[slot]);
        condition["to"] = day(set.datCondTo[slot]);
        days.push_back(std::move(condition));
    }
    return days;
}

} // namespace

LookupCommand::LookupCommand(LookupRequest request, CommandWiring wiring)
    : m_request(std::move(request)), m_wiring(std::move(wiring))
{
}

int LookupCommand::run()
{
    // A bad file is told before the host or the lock is touched. Its reading can wait long (a
    // writer of standard input that says nothing): a request to stop ends it.
    try {
        if (!m_request.allContacts && !readConditions())
            return status::Refused;
    } catch (const conditions::RunStopped&) {
        return reportStopped();
    }
    try {
        try {
            return attachAndRun();
        } catch (const conditions::RunStopped&) {
            // Asked to end before the host was to show anything: it has only been read.
            releaseWhatIsHeld();
            return reportStopped();
        }
    } catch (...) {
        // A wait for the host that a request to stop gave up. The host objects held go with the
        // process.
        if (InterruptWatch::stopRequested() && !m_run.hasBegunShowing())
            return reportStopped();
        app::writeFaultText(app::currentFault());
        return status::Fault;
    }
}

bool LookupCommand::acquireInstance()
{
    if (!m_request.dryRun)
        return m_wiring.acquireInstance();
    try {
        return m_wiring.acquireInstance();
    } catch (const host::Fault& fault) {
        // A dry run changes nothing in the host, so that beside another instance it would harm
        // neither: where no lock can be written (a full disk, a read-only folder) it runs without.
        if (fault.number() != host::Fault::FileAccess)
            throw;
        return true;
    }
}

int LookupCommand::reportStopped()
{
    writeError(QStringLiteral("Stopped: the host is left as it was."));
    return status::Stopped;
}

void LookupCommand::releaseWhatIsHeld()
{
    m_run.releaseApplication();
    if (m_run.objects().objDB)
        m_run.releaseDatabase();
}

void LookupCommand::stopIfRequested()
{
    if (InterruptWatch::stopRequested())
        throw conditions::RunStopped();
}

bool LookupCommand::readsStandardInput() const
{
    return m_request.conditionsFile == QLatin1String("-");
}

QString LookupCommand::conditionsName() const
{
    if (readsStandardInput())
        return QStringLiteral("standard input");
    return QString::fromStdString(host::printable(m_request.conditionsFile.toStdString()));
}

bool LookupCommand::readConditions()
{
    // Days named from today are resolved once, here, before the run starts.
    const std::filesystem::path path = m_request.conditionsPath.empty()
                                           ? std::filesystem::path(
                                                 m_request.conditionsFile.toStdU16String())
                                           : m_request.conditionsPath;
    conditionsfile::ConditionsFile read =
        readsStandardInput()
            ? conditionsfile::readConditionsStream(readStandardInput, app::Clock::today())
            : conditionsfile::readConditionsFileAt(path, app::Clock::today(),
                                               &InterruptWatch::stopRequested);
    // What a stopped reading read is no file to judge.
    stopIfRequested();
    for (const std::string& problem : read.problems)
        writeError(conditionsName() + QStringLiteral(": ") + QString::fromStdString(problem));
    if (!read.conditions)
        return false;
    m_conditions = *read.conditions;
    // A range that holds nothing finds nothing, which would look like a genuine empty result: it
    // is named, and with --strict it stops the run before the host is touched.
    const std::vector<conditionsfile::EmptyRange> empty = conditionsfile::emptyRanges(m_conditions);
    for (const conditionsfile::EmptyRange& range : empty)
        writeError(conditionsName() + QStringLiteral(": ")
                   + QString::fromStdString(conditionsfile::describe(range)));
    return empty.empty() || !m_request.strict;
}

// An item that the host's list does not hold finds nothing, which would look like a genuine empty
// result: each is named. With --strict they stop the run before the sales are read.
bool LookupCommand::checkListedItems()
{
    const std::vector<conditionsfile::UnlistedItem> unlisted =
        conditionsfile::itemsNotInHostLists(m_conditions, m_run.dropDownLists());
    for (const conditionsfile::UnlistedItem& item : unlisted)
        writeError(conditionsName() + QStringLiteral(": ")
                   + QString::fromStdString(conditionsfile::describe(item)));
    return unlisted.empty() || !m_request.strict;
}

int LookupCommand::attachAndRun()
{
    m_wiring.findHost();
    if (!acquireInstance()) {
        writeError(QStringLiteral("An instance of this program is already running !"));
        return status::Refused;
    }
    // Runs that were killed could not put their folders away; none of this user's runs is under
    // way now, as the lock says.
    PrivateLookupFolder::sweepFoldersOfGoneRuns();
    stopIfRequested();
    if (!m_run.attach()) {
        writeError(QStringLiteral("Please open a database before running Orvalen!"));
        return status::Refused;
    }
    IdString contactIds;
    std::optional<ExplainedContact> explained;
    {
        // Replace never needs the lookup current at start, so it makes no file for it; an
        // explanation tells whether that lookup holds the contact, whatever the mode.
        std::optional<PrivateLookupFolder> savedLookup;
        if (m_request.mode != LookupMode::Replace || explains())
            savedLookup.emplace();
        const std::string savedLookupPath =
            savedLookup ? savedLookup->lookupFilePath() : std::string();
        m_run.load([&savedLookupPath] { return savedLookupPath; });
        if (!m_request.allContacts && !checkListedItems()) {
            m_run.release();
            return status::Refused;
        }
        TerminalProgress progress = progressLine();
        if (explains())
            explained = explainTheContact(progress);
        else
            contactIds = collectTheLookup(progress).contactIds;
        // The copy of the lookup is put away before anything is written: the output may fail, or
        // its reader may never read it to the end.
    }
    // The last moment at which a request to stop leaves the host as it was.
    stopIfRequested();
    if (explains())
        return writeExplanation(explained);
    if (contactIds.empty()) {
        m_run.release();
        if (m_request.json || m_request.count)
            writeResult(contactIds, false);
        writeError(QStringLiteral("No records were found that match the specified criteria."));
        return status::NoneFound;
    }
    if (!m_request.dryRun) {
        const auto shown = showTheLookup(contactIds);
        if (shown != app::LookupRun::ShowResult::Shown) {
            // As a host without an open database at start: nothing on standard output.
            m_run.release();
            writeError(QString::fromStdString(app::LookupRun::leftAsItWasText(shown)));
            return status::Refused;
        }
    }
    m_run.release();
    writeResult(contactIds, !m_request.dryRun);
    return status::Found;
}

app::LookupRun::ShowResult LookupCommand::showTheLookup(const IdString& contactIds)
{
    // Once the host starts showing, the host is to show the whole view, and the output to say so.
    // So a wait for a busy host from here on is waited out.
    InterruptWatch::hostChangesFromNowOn();
    return m_run.show(contactIds);
}

conditions::LookupOutcome LookupCommand::collectTheLookup(conditions::RunMonitor& progress)
{
    if (m_request.allContacts)
        return m_run.collectAllContacts(m_request.mode, progress);
    return m_run.collectContactsMeeting(m_conditions, m_request.mode, progress);
}

bool LookupCommand::explains() const
{
    return !m_request.explainContact.empty();
}

// One pass over the sales table as the lookup's; then, only for a contact without records, a walk
// of the contact table up to it; and a walk of the current lookup up to it. The host is only
// read. Nothing when the host has no such contact.
std::optional<ExplainedContact> LookupCommand::explainTheContact(conditions::RunMonitor& progress)
{
    const std::string& id = m_request.explainContact;
    ExplainedContact contact;
    contact.mode = m_request.mode;
    contact.explanation =
        m_run.explainContact(id, m_request.allContacts ? nullptr : &m_conditions, progress);
    if (contact.explanation.records.empty() && !m_run.databaseHasContact(id, progress))
        return std::nullopt;
    contact.inCurrentLookup = m_run.currentLookupHas(id, progress);
    return contact;
}

int LookupCommand::writeExplanation(const std::optional<ExplainedContact>& contact)
{
    m_run.release();
    if (!contact) {
        writeError(QStringLiteral("--explain: the host has no contact %1")
                       .arg(QString::fromStdString(host::quoted(m_request.explainContact))));
        return status::Refused;
    }
    std::string output;
    if (m_request.json) {
        nlohmann::ordered_json result = explanationJson(*contact);
        if (!m_request.allContacts)
            result["dates"] = resolvedDays(m_conditions);
        output = result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    } else {
        output = explanationText(*contact);
    }
    writeToStandardOutput(output);
    return status::Found;
}

void LookupCommand::writeResult(const IdString& contactIds, bool shown) const
{
    try {
        writeToStandardOutput(resultText(contactIds, shown));
    } catch (const host::Fault& fault) {
        if (!shown)
            throw;
        // A script that reads the status must not take the host for one left as it was.
        throw host::Fault(fault.number(),
                          fault.description() + "; the host shows the new view all the same");
    }
}

std::string LookupCommand::resultText(const IdString& contactIds, bool shown) const
{
    std::string output;
    if (m_request.count && !m_request.json) {
        output = std::to_string(contactIds.count()) + "\n";
    } else if (m_request.json) {
        nlohmann::ordered_json result;
        result["mode"] = modeName(m_request.mode).toStdString();
        result["contacts"] = contactIds.ids();
        result["count"] = contactIds.count();
        result["shown"] = shown;
        if (!m_request.allContacts)
            result["dates"] = resolvedDays(m_conditions);
        output = result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    } else {
        output.reserve(contactIds.count() * (IdString::IdLength + 1));
        for (const std::string_view id : contactIds) {
            output += id;
            output += '\n';
        }
    }
    return output;
}

} // namespace cli

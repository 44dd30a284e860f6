#include "cli/LookupCommand.h"

#include "app/Clock.h"
#include "app/FaultText.h"
#include "app/HostObjects.h"
#include "cli/InterruptWatch.h"
#include "cli/StandardStreams.h"
#include "cli/TerminalProgress.h"
#include "conditions/ConditionsFile.h"
#include "conditions/UnlistedItems.h"
#include "host/Fault.h"
#include "host/LocalDateTime.h"
#include "host/QuotedText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace cli {

namespace {

using conditions::IdString;
using conditions::LookupMode;

// The host's current lookup, for Add and Narrow: in a folder of this run's own (mode 0700), which
// goes with the object: when the run ends with contacts, without any, stopped or by a fault. Only
// a process that is killed leaves it behind.
class PrivateLookupFile {
public:
    PrivateLookupFile() : m_folder(QDir::tempPath() + QStringLiteral("/orvalen-XXXXXX"))
    {
        if (!m_folder.isValid())
            throw host::Fault(host::Fault::FileAccess,
                              "Path/File access error: cannot create a temporary folder: "
                                  + m_folder.errorString().toStdString());
    }

    std::string path() const
    {
        return app::hostPath(
            QDir::toNativeSeparators(m_folder.filePath(QStringLiteral("~currentLU.lku"))));
    }

private:
    QTemporaryDir m_folder;
};

// The days that each applied date condition stands for, for a script to log: days counted from
// today differ from run to run. [{"condition": 2, "from": "2024-04-01", "to": "2024-06-30"}].
nlohmann::ordered_json resolvedDays(const conditions::ConditionSet& set)
{
    const auto day = [](host::LocalDateTime date) {
        return host::formatDateTime(std::chrono::floor<std::chrono::days>(date));
    };
    auto days = nlohmann::ordered_json::array();
    const std::size_t applied = set.intApplySecond == 1 ? 2 : 1;
    for (std::size_t slot = 0; slot < applied; ++slot) {
        const auto index = conditions::conditionFieldIndex(set.strCondField[slot]);
        if (!index || conditions::ConditionFields[*index].kind != conditions::FieldKind::Date)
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
    // A bad file is told before the host or the lock is touched.
    if (!m_request.allContacts && !readConditions())
        return status::Refused;
    try {
        try {
            return attachAndRun();
        } catch (const conditions::RunStopped&) {
            // Asked to end while it read the host: nothing has been shown yet.
            m_run.release();
            writeError(QStringLiteral("Stopped: the host is left as it was."));
            return status::Stopped;
        }
    } catch (...) {
        app::writeFaultText(app::currentFault());
        return status::Fault;
    }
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
    conditions::ConditionsFile read =
        readsStandardInput()
            ? conditions::readConditionsStream(standardInput(), app::Clock::today())
            : conditions::readConditionsFileAt(path, app::Clock::today());
    for (const std::string& problem : read.problems)
        writeError(conditionsName() + QStringLiteral(": ") + QString::fromStdString(problem));
    if (!read.conditions)
        return false;
    m_conditions = *read.conditions;
    return true;
}

// An item that the host's list does not hold finds nothing, which would look like a genuine empty
// result: each is named. With --strict they stop the run before the sales are read.
bool LookupCommand::checkListedItems()
{
    const std::vector<conditions::UnlistedItem> unlisted =
        conditions::itemsNotInHostLists(m_conditions, app::held(m_objects.objListTable));
    for (const conditions::UnlistedItem& item : unlisted)
        writeError(conditionsName() + QStringLiteral(": ")
                   + QString::fromStdString(conditions::describe(item)));
    return unlisted.empty() || !m_request.strict;
}

int LookupCommand::attachAndRun()
{
    m_wiring.findHost();
    if (!m_wiring.acquireInstance()) {
        writeError(QStringLiteral("An instance of this program is already running !"));
        return status::Refused;
    }
    if (!m_run.attach()) {
        writeError(QStringLiteral("Please open a database before running Orvalen!"));
        return status::Refused;
    }
    // Replace never needs the lookup current at start, so it makes no file for it.
    std::optional<PrivateLookupFile> savedLookup;
    if (m_request.mode != LookupMode::Replace)
        savedLookup.emplace();
    const std::string savedLookupPath = savedLookup ? savedLookup->path() : std::string();
    m_run.load([&savedLookupPath] { return savedLookupPath; });
    if (!m_request.allContacts && !checkListedItems()) {
        m_run.release();
        return status::Refused;
    }

    IdString contactIds;
    {
        TerminalProgress progress(standardErrorIsTerminal(), writeToStandardError,
                                  [] { return InterruptWatch::received() != 0; });
        contactIds = collectTheLookup(progress);
    }
    if (contactIds.empty()) {
        m_run.release();
        if (m_request.json)
            writeResult(contactIds, false);
        writeError(QStringLiteral("No records were found that match the specified criteria."));
        return status::NoneFound;
    }
    if (!m_request.dryRun)
        m_run.show(contactIds);
    m_run.release();
    writeResult(contactIds, !m_request.dryRun);
    return status::Found;
}

IdString LookupCommand::collectTheLookup(conditions::RunMonitor& progress)
{
    if (m_request.allContacts)
        return m_run.collectAllContacts(m_request.mode, progress);
    return m_run.collectContactsMeeting(m_conditions, m_request.mode, progress);
}

void LookupCommand::writeResult(const IdString& contactIds, bool shown) const
{
    std::string output;
    if (m_request.json) {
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
    writeToStandardOutput(output);
}

} // namespace cli

#include "cli/LookupCommand.h"

#include "app/Clock.h"
#include "app/FaultText.h"
#include "app/HostObjects.h"
#include "cli/InterruptWatch.h"
#include "cli/StandardStreams.h"
#include "cli/TerminalProgress.h"
#include "conditions/ConditionsFile.h"
#include "host/Fault.h"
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

bool LookupCommand::readConditions()
{
    // Days named from today are resolved once, here, before the run starts.
    const std::filesystem::path path = m_request.conditionsPath.empty()
                                           ? std::filesystem::path(
                                                 m_request.conditionsFile.toStdU16String())
                                           : m_request.conditionsPath;
    conditions::ConditionsFile read = conditions::readConditionsFileAt(path, app::Clock::today());
    const QString shownName =
        QString::fromStdString(host::printable(m_request.conditionsFile.toStdString()));
    for (const std::string& problem : read.problems)
        writeError(shownName + QStringLiteral(": ") + QString::fromStdString(problem));
    if (!read.conditions)
        return false;
    m_conditions = *read.conditions;
    return true;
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

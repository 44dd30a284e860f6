#include "cli/LookupCommand.h"

#include "app/FaultReport.h"
#include "app/HostObjects.h"
#include "cli/InterruptWatch.h"
#include "cli/StandardStreams.h"
#include "cli/TerminalProgress.h"
#include "conditions/CollectContactsWithSales.h"
#include "conditions/CombineWithCurrentLookup.h"
#include "conditions/ConditionsFile.h"
#include "conditions/ContactsMeetingConditions.h"
#include "host/Fault.h"
#include "host/QuotedText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <cstdint>

namespace cli {

namespace {

using conditions::IdString;
using conditions::LookupMode;

constexpr std::int16_t ShowLookupCommand = 701;

// The host's current lookup, for Add and Narrow: in a folder of this run's own (mode 0700), which
// goes with the object, whatever way the run ends.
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

// A host object that has been set by the time it is used; anything else is fault 91, as calling a
// member of an empty object variable would be.
template <typename Object>
Object& held(const std::shared_ptr<Object>& object)
{
    if (!object)
        throw host::Fault(91, "Object variable or With block variable not set");
    return *object;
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
            releaseHostObjects();
            writeError(QStringLiteral("Stopped: the host is left as it was."));
            return status::Stopped;
        }
    } catch (...) {
        app::reportCurrentException();
        return status::Fault;
    }
}

bool LookupCommand::readConditions()
{
    const std::filesystem::path path = m_request.conditionsPath.empty()
                                           ? std::filesystem::path(
                                                 m_request.conditionsFile.toStdU16String())
                                           : m_request.conditionsPath;
    conditions::ConditionsFile read = conditions::readConditionsFileAt(path);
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
    if (!attach()) {
        writeError(QStringLiteral("Please open a database before running Orvalen!"));
        return status::Refused;
    }
    // Replace never needs the lookup current at start, so it makes no file for it.
    std::optional<PrivateLookupFile> savedLookup;
    if (m_request.mode != LookupMode::Replace)
        savedLookup.emplace();
    const std::string savedLookupPath = savedLookup ? savedLookup->path() : std::string();
    loadDatabase(savedLookupPath);

    IdString contactIds;
    {
        TerminalProgress progress(standardErrorIsTerminal(), writeToStandardError,
                                  [] { return InterruptWatch::received() != 0; });
        contactIds = collectTheLookup(progress, savedLookupPath);
    }
    if (contactIds.empty()) {
        releaseHostObjects();
        if (m_request.json)
            writeResult(contactIds, false);
        writeError(QStringLiteral("No records were found that match the specified criteria."));
        return status::NoneFound;
    }
    if (!m_request.dryRun)
        showLookup(contactIds);
    releaseHostObjects();
    writeResult(contactIds, !m_request.dryRun);
    return status::Found;
}

// As the start does: the application with its views, and whether the host has a database open.
bool LookupCommand::attach()
{
    m_objects.objApp = app::hostConnector().createApplication();
    m_objects.objApp->OpenFile("");
    m_objects.objViews = m_objects.objApp->Views();
    if (m_objects.objApp->IsDBOpen())
        return true;
    m_objects.objApp.reset();
    return false;
}

// As the main dialog's load does, with the lookup current at start saved only where the run
// needs it.
void LookupCommand::loadDatabase(const std::string& savedLookupPath)
{
    m_objects.objDB = app::hostConnector().createDatabase();
    m_objects.objDB->OpenEx("");
    m_objects.objListTable = m_objects.objDB->ListTable();
    m_objects.objContacts = m_objects.objDB->Contact();
    if (!savedLookupPath.empty())
        held(m_objects.objApp).SaveCurrentLookup(savedLookupPath);
}

IdString LookupCommand::collectTheLookup(conditions::RunMonitor& progress,
                                         const std::string& savedLookupPath)
{
    m_objects.objSales = held(m_objects.objDB).sales();
    IdString contactIds =
        m_request.allContacts
            ? conditions::collectContactsWithSales(*m_objects.objSales, progress)
            : conditions::contactsMeetingConditions(m_conditions, *m_objects.objSales, progress);
    return conditions::CombineWithCurrentLookup(contactIds, m_request.mode,
                                                held(m_objects.objContacts), savedLookupPath,
                                                progress);
}

void LookupCommand::showLookup(IdString& contactIds)
{
    held(m_objects.objApp).Command(ShowLookupCommand);
    m_objects.objView = held(m_objects.objViews).Create("CV", 1);
    // The host takes the text by reference; it gets a copy, so that the IDs stay as found.
    std::string lookupText = contactIds.text();
    held(m_objects.objView).CreateLookup(lookupText);
    m_objects.objView->SetActiveTab("Sales/Opportunities");
}

// In the groups and order of the dialog's release: the application's objects, then the
// database's. The list and sales tables go with the process, as they do with the dialog's.
void LookupCommand::releaseHostObjects()
{
    m_objects.objView.reset();
    m_objects.objViews.reset();
    m_objects.objApp.reset();
    if (!m_objects.objDB)
        return;
    m_objects.objContacts.reset();
    m_objects.objDB->Close();
    m_objects.objDB.reset();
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

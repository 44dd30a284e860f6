/*
 * Serves the application object from one Session, turning UTF-8 paths into file paths on the way.
 * Views and commands also get the required database, which starts as an empty string.
 */
#include "host/cmhost/CmApplication.h"

#include "host/Fault.h"
#include "host/Utf8Path.h"
#include "host/cmhost/CmViewCollection.h"
#include "host/cmhost/LookupFile.h"

namespace cmhost {

CmApplication::CmApplication(Session session)
    : m_session(std::move(session))
{
}

void CmApplication::OpenFile(const std::string& path)
{
    requireRunning();
    if (!path.empty())
        m_session.open(host::pathFromUtf8(path));
}

std::shared_ptr<host::ViewCollection> CmApplication::Views()
{
    requireRunning();
    return std::make_shared<CmViewCollection>(m_session, m_requiredDatabase);
}

bool CmApplication::IsDBOpen()
{
    requireRunning();
    return m_session.openDatabase().has_value();
}

void CmApplication::SaveCurrentLookup(const std::string& path)
{
    // Read before anything is written: if this fails, a file already at `path` stays as it was.
    const host::Lookup lookup = m_session.currentLookup();
    LookupFile::write(host::pathFromUtf8(path), lookup);
}

void CmApplication::Command(std::int16_t commandNumber)
{
    m_session.recordCommand(commandNumber, *m_requiredDatabase);
}

// Assigns into the shared string and keeps the pointer, so that views handed out earlier see the
// new identity too.
void CmApplication::RequireDatabase(const std::string& identity)
{
    *m_requiredDatabase = identity;
}

void CmApplication::requireRunning() const
{
    if (!m_session.running())
        throw host::Fault(host::Fault::HostCallFailed, "The host is not running");
}

} // namespace cmhost

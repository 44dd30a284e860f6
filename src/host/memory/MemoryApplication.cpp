/*
 * Passes the program's application calls on to the shared host, which holds the state they read
 * and change. The required database name is one shared string that RequireDatabase overwrites in
 * place, so holders of the pointer see the new name.
 */
#include "host/memory/MemoryApplication.h"

#include "host/memory/LookupFile.h"
#include "host/memory/MemoryViewCollection.h"

namespace memoryhost {

MemoryApplication::MemoryApplication(std::shared_ptr<MemoryHost> host)
    : m_host(std::move(host))
{
}

void MemoryApplication::OpenFile(const std::string& path)
{
    m_host->requireRunning();
    if (!path.empty())
        m_host->openFile(path);
}

std::shared_ptr<host::ViewCollection> MemoryApplication::Views()
{
    m_host->requireRunning();
    return std::make_shared<MemoryViewCollection>(m_host, m_requiredDatabase);
}

bool MemoryApplication::IsDBOpen()
{
    return m_host->isDatabaseOpen();
}

void MemoryApplication::SaveCurrentLookup(const std::string& path)
{
    LookupFile::write(path, m_host->currentLookup());
}

void MemoryApplication::Command(std::int16_t commandNumber)
{
    m_host->requireRunning();
    // While no name has been required this passes even with no database open.
    m_host->requireDatabase(*m_requiredDatabase);
    m_host->recordCommand(commandNumber);
}

void MemoryApplication::RequireDatabase(const std::string& identity)
{
    *m_requiredDatabase = identity;
}

} // namespace memoryhost

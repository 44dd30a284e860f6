/*
 * Sets up a small database in a temporary folder and opens it in a host session kept in the same
 * folder. Later calls make a new Session over that folder, which carries the state between them.
 * The connector at the end wraps another one and counts calls before passing them on.
 */
#include "SampleHost.h"

#include "host/cmhost/DatabaseFile.h"
#include "host/cmhost/Session.h"
#include "startup/Splash.h"
#include "startup/frmSplash.h"

#include <QFile>

#include <stdexcept>

namespace {

cmhost::DatabaseContent sampleContent()
{
    cmhost::DatabaseContent content;
    content.contacts = {{"PPPPPP000001", "Pat Page", "Acme"},
                        {"QQQQQQ000002", "Quinn Quay", "Bolt"},
                        {"RRRRRR000003", "Robin Rye", "Core"}};
    cmhost::SaleRecord sale;
    sale.id = "S00000000001";
    // Must match the ID of a contact above, here Quinn Quay, just as the sale's product is also
    // listed among the products.
    sale.contact = "QQQQQQ000002";
    sale.product = "Widget";
    content.sales = {sale};
    content.products = {"Widget"};
    return content;
}

std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

SampleHost::SampleHost()
{
    if (!m_folder.isValid())
        throw std::runtime_error("cannot create the host's folder");
    // Create first, then open: the session needs an existing file.
    cmhost::DatabaseFile::create(databaseFile(), sampleContent());
    cmhost::Session(sessionFolder()).open(databaseFile());
}

std::filesystem::path SampleHost::sessionFolder() const
{
    return toPath(m_folder.path()) / "session";
}

std::filesystem::path SampleHost::databaseFile() const
{
    return toPath(m_folder.path()) / "sample.sqlite";
}

void SampleHost::closeDatabase()
{
    cmhost::Session(sessionFolder()).close();
}

void SampleHost::quit()
{
    cmhost::Session(sessionFolder()).quit();
}

CountingConnector::CountingConnector(std::shared_ptr<host::HostConnector> inner)
    : m_inner(std::move(inner))
{
}

std::shared_ptr<host::Application> CountingConnector::createApplication()
{
    ++applications;
    const startup::frmSplash* splash = startup::currentSplash();
    // Read before the inner call, so that nothing done there can change the answer.
    splashPaintedFirst = startup::splashShown() && splash != nullptr && splash->painted();
    return m_inner->createApplication();
}

std::shared_ptr<host::Database> CountingConnector::createDatabase()
{
    ++databases;
    return m_inner->createDatabase();
}

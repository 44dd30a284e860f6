/*
 * Creates a database in the test's own folder, opens it in a session there and gives access to
 * both. connector() makes a new object at each call; what they share is the session folder.
 */
#include "TestHost.h"

#include "TestFiles.h"

namespace fs = std::filesystem;

TestHost::TestHost(const host::DatabaseContent& content)
{
    // makeDatabase() writes the file before giving its path, so the session opens a finished
    // database.
    session().open(makeDatabase(databaseFile(), content));
}

fs::path TestHost::databaseFile() const
{
    return path("db.sqlite");
}

fs::path TestHost::sessionFolder() const
{
    return path("cmhost");
}

fs::path TestHost::lookupFile() const
{
    return path("~currentLU.lku");
}

std::shared_ptr<cmhost::CmHostConnector> TestHost::connector() const
{
    return std::make_shared<cmhost::CmHostConnector>(sessionFolder());
}

std::shared_ptr<host::Application> TestHost::application() const
{
    return connector()->createApplication();
}

std::shared_ptr<host::Database> TestHost::openDatabase() const
{
    auto database = connector()->createDatabase();
    database->OpenEx("");
    return database;
}

#pragma once

#include "host/HostConnector.h"

#include <QString>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>

// A stand-in host of the test's own: its session and a small database in a temporary folder.
class SampleHost {
public:
    // The host runs with the sample database open.
    SampleHost();

    std::filesystem::path sessionFolder() const;
    std::filesystem::path databaseFile() const;

    void closeDatabase();
    void quit();

private:
    QTemporaryDir m_folder;
};

// Reaches a host through another connector and counts what it creates, noting whether the splash
// had been painted by then.
class CountingConnector : public host::HostConnector {
public:
    explicit CountingConnector(std::shared_ptr<host::HostConnector> inner);

    std::shared_ptr<host::Application> createApplication() override;
    std::shared_ptr<host::Database> createDatabase() override;

    int applications = 0;
    int databases = 0;
    bool splashPaintedFirst = false;

private:
    std::shared_ptr<host::HostConnector> m_inner;
};

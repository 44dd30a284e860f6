#pragma once

#include <QString>
#include <QTemporaryDir>

// Gives a test process its own HOME and XDG folders before anything reads them (the settings
// store and the host session compute their places once), so that settings, locks and host state
// never leak between tests or into the user's own.
class TestEnvironment {
public:
    TestEnvironment();

    QString root() const { return m_root.path(); }
    QString home() const;
    QString dataHome() const;   // XDG_DATA_HOME
    QString configHome() const; // XDG_CONFIG_HOME
    QString runtimeDir() const; // XDG_RUNTIME_DIR, mode 0700

private:
    QTemporaryDir m_root;
};

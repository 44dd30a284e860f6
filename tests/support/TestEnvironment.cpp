/*
 * Makes a temporary folder with subfolders for home, data, configuration and runtime, then points
 * the process's environment variables at them. The folders come first, so each variable set to one
 * of them names a folder that exists.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <stdexcept>

namespace {

void makeFolder(const QString& path, QFile::Permissions permissions)
{
    // The permissions are set explicitly because those of a newly made folder depend on the
    // process's umask.
    if (!QDir().mkpath(path) || !QFile::setPermissions(path, permissions))
        throw std::runtime_error("cannot create test folder " + path.toStdString());
}

void setVariable(const char* name, const QString& value)
{
    qputenv(name, QFile::encodeName(value));
}

} // namespace

TestEnvironment::TestEnvironment()
    : m_root(QDir::tempPath() + "/orvalen-test-XXXXXX")
{
    if (!m_root.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    makeFolder(home(), owner);
    makeFolder(dataHome(), owner);
    makeFolder(configHome(), owner);
    makeFolder(runtimeDir(), owner);
    setVariable("HOME", home());
    setVariable("XDG_DATA_HOME", dataHome());
    setVariable("XDG_CONFIG_HOME", configHome());
    setVariable("XDG_CACHE_HOME", root() + "/cache");
    setVariable("XDG_RUNTIME_DIR", runtimeDir());
    // m_root was placed by the earlier temporary path; temporary files made from here on land
    // inside it.
    setVariable("TMPDIR", root());
    // An unset variable counts as empty too, so a platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setVariable("QT_QPA_PLATFORM", "offscreen");
}

QString TestEnvironment::home() const { return root() + "/home"; }
QString TestEnvironment::dataHome() const { return root() + "/data"; }
QString TestEnvironment::configHome() const { return root() + "/config"; }
QString TestEnvironment::runtimeDir() const { return root() + "/runtime"; }

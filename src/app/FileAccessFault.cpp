/*
 * Throws the file access fault; the QString form converts the separators and hands over to the
 * other.
 */
#include "app/FileAccessFault.h"

#include "host/Fault.h"

#include <QDir>

namespace app {

void throwAccessFault(const std::string& what)
{
    throw host::Fault(host::Fault::FileAccess, "Path/File access error: " + what);
}

void throwAccessFault(const QString& what)
{
    throwAccessFault(QDir::toNativeSeparators(what).toStdString());
}

} // namespace app

#include "app/FileAccessFault.h"

#include "host/Fault.h"

#include <QDir>

namespace app {

void throwAccessFault(const QString& what)
{
    throw host::Fault(host::Fault::FileAccess,
                      "Path/File access error: " + QDir::toNativeSeparators(what).toStdString());
}

} // namespace app

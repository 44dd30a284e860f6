#include "app/UserFolders.h"

#include "app/FileAccessFault.h"
#include "host/QuotedText.h"

#include <QByteArray>
#include <QFile>

namespace app::UserFolders {

namespace {

// The variable that names the folder: the XDG one when it is set, else HOME, which the folder
// is made from.
QByteArray folderNamedBy(const char* xdgVariable)
{
    const QByteArray xdg = qgetenv(xdgVariable);
    return xdg.isEmpty() ? qgetenv("HOME") : xdg;
}

void checkName(const QByteArray& name)
{
    if (QFile::encodeName(QFile::decodeName(name)) == name)
        return;
    throwAccessFault("the folder name " + host::quoted(QFile::decodeName(name).toStdString())
                     + " is not valid in the current encoding");
}

} // namespace

void checkNames()
{
    checkName(folderNamedBy("XDG_DATA_HOME"));
    checkName(folderNamedBy("XDG_CONFIG_HOME"));
}

} // namespace app::UserFolders

#pragma once

#include "cli/LookupCommand.h"

#include <QStringList>

namespace cli {

// The program started with arguments (`arguments` without the program's name): `lookup`, or help
// and the version. Needs a QCoreApplication, named as the program; shows no window. Gives the exit
// status. `nativeArguments`, where the system hands arguments over as bytes, are the same
// arguments as it handed them: a file name need not be valid text.
int runCommandLine(const QStringList& arguments, CommandWiring wiring,
                   const QList<QByteArray>& nativeArguments = {});

} // namespace cli

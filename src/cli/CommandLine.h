#pragma once

#include "cli/LookupCommand.h"

#include <QStringList>

namespace cli {

// The program started with arguments (`arguments` without the program's name): `lookup`, or help
// and the version. Needs a QCoreApplication, named as the program; shows no window. Gives the exit
// status.
int runCommandLine(const QStringList& arguments, CommandWiring wiring);

} // namespace cli

#pragma once

#include "ProgramRun.h"

#include <QtTest>

using CmhostRun = ProgramRun;

// Runs the built cmhost program (its path comes from the build) in this test's environment.
// `outputFile` (when given) takes the standard output instead, for example "/dev/full";
// `folder` (when given) is the program's current folder.
inline CmhostRun runCmhost(const QStringList& arguments, const QString& outputFile = {},
                           const QString& folder = {})
{
    return runProgram(QStringLiteral(CMHOST_PROGRAM), arguments,
                      QProcessEnvironment::systemEnvironment(), outputFile, folder);
}

#pragma once

#include "ProgramRun.h"

#include <QtTest>

using CmhostRun = ProgramRun;

// Runs the built cmhost program (its path comes from the build) in this test's environment.
inline CmhostRun runCmhost(const QStringList& arguments)
{
    return runProgram(QStringLiteral(CMHOST_PROGRAM), arguments);
}

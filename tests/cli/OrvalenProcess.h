#pragma once

#include "ProgramRun.h"

// Runs the built orvalen program (its path comes from the build) as a script would, in this
// test's environment or in `environment`, with `standardInput` to read when given.
inline ProgramRun runOrvalen(const QStringList& arguments,
                             const QProcessEnvironment& environment =
                                 QProcessEnvironment::systemEnvironment(),
                             const std::optional<QByteArray>& standardInput = std::nullopt)
{
    return runProgram(QStringLiteral(ORVALEN_PROGRAM), arguments, environment, {}, {},
                      standardInput);
}

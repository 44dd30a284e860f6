#pragma once

#include <QString>

namespace app {

// Fault 75, "Path/File access error: " and `what`, its paths written as the platform writes
// them.
[[noreturn]] void throwAccessFault(const QString& what);

} // namespace app

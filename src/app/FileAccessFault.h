#pragma once

#include <QString>

#include <string>

namespace app {

// Fault 75, "Path/File access error: " and `what` as it stands.
[[noreturn]] void throwAccessFault(const std::string& what);

// The same for a text whose every slash is one of the paths it names: they are written as the
// platform writes paths.
[[noreturn]] void throwAccessFault(const QString& what);

} // namespace app

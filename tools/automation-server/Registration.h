#pragma once

#include <string>

namespace automationserver {

// Where the classes ended up in the registry.
enum class RegistrationScope { CurrentUser, Machine };

// Registers the server's classes for `executable` (a full path), the application and database
// classes under the programmatic identifiers given. Per user when COM honours the user's classes;
// otherwise (Wine reads only the machine's) for the machine. Any earlier registration of these
// classes is removed first. Throws std::runtime_error naming what failed; std::invalid_argument
// for an identifier that COM cannot take.
RegistrationScope registerServer(const std::wstring& executable,
                                 const std::wstring& applicationProgId,
                                 const std::wstring& databaseProgId);

// Removes every key that registerServer wrote, wherever it wrote them; nothing else.
void unregisterServer();

} // namespace automationserver

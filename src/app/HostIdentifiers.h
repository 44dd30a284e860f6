#pragma once

#include <string>

namespace app {

// The programmatic identifiers under which the host registers its two automation objects. An
// installed host may register other names than the usual ones, so the user can name them in the
// per-user settings (organisation and application "Orvalen", group "Host", keys
// "ApplicationProgId" and "DatabaseProgId").
struct HostIdentifiers {
    static constexpr const char* DefaultApplication = "CMHOST.APPOBJECT";
    static constexpr const char* DefaultDatabase = "CMHOST.DATABASE";

    std::string application = DefaultApplication;
    std::string database = DefaultDatabase;
    // Where the settings store keeps them, as a person finds it: the registry key on Windows
    // (HKEY_CURRENT_USER\Software\Orvalen\Orvalen\Host), the settings file and its group elsewhere.
    std::string place;

    // The identifiers the settings name; a key that is missing or empty, or a settings file that
    // cannot be parsed, gives the usual name; settings that cannot be read are fault 75. Nothing
    // is written.
    static HostIdentifiers read();

    // The line for a host that cannot be reached: the identifiers tried, and where other names
    // are set.
    std::string notFoundHint() const;
};

} // namespace app

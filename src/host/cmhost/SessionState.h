#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cmhost {

struct ViewState {
    std::string type;                     // "CV" for a contact view
    std::optional<std::string> activeTab; // nothing until SetActiveTab
    std::vector<std::string> contacts;    // in the order CreateLookup received them
};

// What the host is doing, as the user sees it.
struct SessionState {
    bool running = false;
    std::optional<std::filesystem::path> openDatabase; // absolute path; nothing when none is open
    // Why the open database cannot be read (it went missing or was damaged); nothing when it can.
    std::optional<std::string> databaseError;
    // The contacts the current lookup shows, in its order ("all contacts" is expanded in table order).
    std::vector<std::string> currentLookup;
    std::vector<ViewState> views; // every view since the host started, oldest first
    std::vector<int> commands;    // command numbers received, oldest first
};

} // namespace cmhost

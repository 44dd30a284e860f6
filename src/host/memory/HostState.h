#pragma once

#include <optional>
#include <string>
#include <vector>

namespace memoryhost {

struct ViewState {
    std::string type;                     // "CV" for a contact view
    std::optional<std::string> activeTab; // nothing until SetActiveTab
    std::vector<std::string> contacts;    // in the order CreateLookup received them

    friend bool operator==(const ViewState&, const ViewState&) = default;
};

// What the host is doing, as its user sees it.
struct HostState {
    bool running = false;
    std::optional<std::string> openDatabase; // the open database's name; nothing when none is open
    // The contacts the current lookup shows, in its order ("all contacts" is expanded in table
    // order); empty while no database is open.
    std::vector<std::string> currentLookup;
    std::vector<ViewState> views; // every view since the host started, oldest first
    std::vector<int> commands;    // command numbers received, oldest first

    friend bool operator==(const HostState&, const HostState&) = default;
};

} // namespace memoryhost

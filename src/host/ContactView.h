#pragma once

#include <string>

namespace host {

// A contact view window of the host.
class ContactView {
public:
    virtual ~ContactView() = default;

    // Shows exactly the contacts whose 12-character IDs `ids` concatenates, in that order; this
    // becomes the host's current lookup.
    virtual void CreateLookup(std::string& ids) = 0;
    virtual void SetActiveTab(const std::string& tabName) = 0;
};

} // namespace host

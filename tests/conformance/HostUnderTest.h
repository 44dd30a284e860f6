#pragma once

#include "SampleContent.h"

#include "host/DatabaseContent.h"
#include "host/HostConnector.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// A view as its host shows it.
struct ShownView {
    std::string type;
    std::optional<std::string> activeTab;
    Ids contacts;

    friend bool operator==(const ShownView&, const ShownView&) = default;
    friend void PrintTo(const ShownView& view, std::ostream* out)
    {
        *out << view.type << " [" << view.activeTab.value_or("no tab") << "] " << view.contacts.size()
             << " contacts";
    }
};

// What a host shows its user.
struct Shown {
    std::vector<ShownView> views; // oldest first
    std::vector<int> commands;    // oldest first
    Ids currentLookup;            // in its order; "all contacts" in table order
};

// A host that the conformance cases run against: started with a database open, its current
// lookup all contacts. The program reaches it through connector(); the other members play the
// host's user and look at what it shows.
class HostUnderTest {
public:
    virtual ~HostUnderTest() = default;

    virtual std::shared_ptr<host::HostConnector> connector() = 0;

    virtual Shown shown() = 0;
    virtual void setLookup(const Ids& contactIds) = 0;
    // The host keeps running with no database open.
    virtual void closeDatabase() = 0;
    virtual void stop() = 0;

    // The fault number the program sees for a failure that a host in the program's own process
    // reports as `number`: a host in another process can only say that its call failed.
    virtual int faultNumber(int number) const { return number; }
};

// A host running `content`. Each conformance executable links the one definition of the host it
// tests.
std::unique_ptr<HostUnderTest> startHost(const host::DatabaseContent& content);

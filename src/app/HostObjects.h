#pragma once

#include "host/Application.h"
#include "host/Database.h"
#include "host/Fault.h"
#include "host/HostConnector.h"

#include <QString>

#include <memory>
#include <string>

namespace app {

// The host object variables of one lookup run (LookupRun), which sets and releases them. Each is
// empty until set; releasing one means resetting it.
struct HostObjects {
    std::shared_ptr<host::Application> objApp;
    std::shared_ptr<host::ViewCollection> objViews;
    std::shared_ptr<host::ContactView> objView;
    std::shared_ptr<host::Database> objDB;
    std::shared_ptr<host::DropDownListTable> objListTable;
    std::shared_ptr<host::ContactTable> objContacts;
    std::shared_ptr<host::Table> objSales;
};

// The object a host object variable holds. Using a variable that was never set is fault 91, as
// calling a member of an empty object variable is.
template <typename Object>
Object& held(const std::shared_ptr<Object>& object)
{
    if (!object)
        throw host::Fault(host::Fault::ObjectNotSet,
                          "Object variable or With block variable not set");
    return *object;
}

// A path as the host takes it: UTF-8 text on every platform. The file system's own 8-bit encoding
// is the ANSI code page on Windows, which cannot hold every name.
std::string hostPath(const QString& path);

// What the program creates the host's automation objects with. The program sets it once at start;
// tests set one that reaches their own host session.
void setHostConnector(std::shared_ptr<host::HostConnector> connector);
// Fault 429 when none has been set: the host cannot be reached.
host::HostConnector& hostConnector();

} // namespace app

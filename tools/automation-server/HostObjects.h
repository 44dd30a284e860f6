#pragma once

#include "SalesValueForm.h"

#include "host/Application.h"
#include "host/Database.h"

#include <windows.h>
#include <oaidl.h>

#include <functional>
#include <memory>
#include <string>

namespace automationserver {

// What the objects that one class factory hands out share: the source their failures name, and
// where their name lookups are written down.
struct ObjectFamily {
    std::wstring source;
    std::function<void(const std::string& line)> record;
    // How the sales table hands its values over, asked at every call of its Data; none: as stored.
    std::function<SalesValueForm()> salesValueForm;
};

// The automation objects over the host's application and database, as a late-bound caller sees
// them: members by the host interface's names, texts as BSTR, 16-bit integers as VT_I2, booleans
// as automation booleans, RecordCount as VT_I4, Data as empty, BSTR, VT_R8 or VT_DATE, objects as
// IDispatch; the sales table's Data as the family's sales value form says. CreateLookup's text
// and SetScope's number are written back when passed by reference.
// Each returns a new object with one reference.
IDispatch* applicationObject(std::shared_ptr<host::Application> application,
                             const ObjectFamily& family);
IDispatch* databaseObject(std::shared_ptr<host::Database> database, const ObjectFamily& family);

} // namespace automationserver

/*
 * Builds the member tables through which a late-bound caller reaches the host's application,
 * database, tables and views. A member that returns an object wraps it in a new adapter on the
 * spot, so a caller walks from the application through the view collection to a view, or from the
 * database to one of its tables. The lambdas take their arguments from InvokeArguments, call the
 * host and put any answer into the result variant. They hold the host objects by shared_ptr, which
 * keeps those alive as long as an adapter leads to them, and the family is passed down the chain
 * so that source and record stay the same.
 */
#include "HostObjects.h"

#include "DispatchAdapter.h"

#include "host/Fault.h"
#include "host/automation/VariantConversion.h"

#include <utility>
#include <vector>

namespace automationserver {

namespace {

ObjectIdentity identity(const ObjectFamily& family, std::string recordName)
{
    return {std::move(recordName), family.source, family.record};
}

void setObject(Variant& result, IDispatch* object)
{
    // Takes over the one reference that a new adapter starts with; an AddRef here would keep the
    // object, and with it the server process, alive for good. The variant is overwritten without
    // being cleared, so it must be empty, as it is when Invoke passes it in.
    V_VT(&result.get()) = VT_DISPATCH;
    V_DISPATCH(&result.get()) = object;
}

// The members every table has, over whichever table interface `Table` is.
template <class Table>
std::vector<Member> tableMembers(const std::shared_ptr<Table>& table)
{
    // Each lambda holds its own share of the table. salesTableObject finds the Data entry by its
    // name, so the two must be changed together.
    return {
        {L"MoveFirst", 0, [table](InvokeArguments&, Variant&) { table->MoveFirst(); }},
        {L"MoveNext", 0, [table](InvokeArguments&, Variant&) { table->MoveNext(); }},
        {L"isEOF", 0,
         [table](InvokeArguments&, Variant& result) {
             result = automation::boolVariant(table->isEOF());
         }},
        {L"Data", 1,
         [table](InvokeArguments& arguments, Variant& result) {
             result = automation::variantFromValue(table->Data(arguments.int16(0)));
         }},
    };
}

IDispatch* salesTableObject(std::shared_ptr<host::Table> table, const ObjectFamily& family)
{
    std::vector<Member> members = tableMembers(table);
    const auto form = family.salesValueForm;
    // Only Data is replaced, and only when the family has a form function; otherwise the shared
    // version stays, which hands values over as stored.
    for (Member& member : members) {
        if (member.name != L"Data" || !form)
            continue;
        member.call = [table, form](InvokeArguments& arguments, Variant& result) {
            // Read once, because the field number is needed both to fetch the value and to choose
            // its form. Asking form() inside the call lets a table object that was handed out
            // earlier follow a later change.
            const std::int16_t field = arguments.int16(0);
            result = salesVariant(form(), field, table->Data(field));
        };
    }
    return DispatchAdapter::create(identity(family, "Table"), std::move(members));
}

IDispatch* listTableObject(std::shared_ptr<host::DropDownListTable> table,
                           const ObjectFamily& family)
{
    std::vector<Member> members = tableMembers(table);
    members.push_back({L"SetScope", 1, [table](InvokeArguments& arguments, Variant&) {
                           // The host works on a local variable, which is written back only after
                           // the call returns. If the host throws, the caller's argument keeps its
                           // old value.
                           std::int16_t scope = arguments.int16(0);
                           table->SetScope(scope);
                           arguments.setInt16(0, scope);
                       }});
    members.push_back({L"RecordCount", 0, [table](InvokeArguments&, Variant& result) {
                           // Type and value are set by hand and must agree, since the caller reads
                           // the value by its type.
                           V_VT(&result.get()) = VT_I4;
                           V_I4(&result.get()) = table->RecordCount();
                       }});
    return DispatchAdapter::create(identity(family, "DropDownListTable"), std::move(members));
}

IDispatch* contactTableObject(std::shared_ptr<host::ContactTable> table,
                              const ObjectFamily& family)
{
    std::vector<Member> members = tableMembers(table);
    members.push_back({L"LoadLookUpQuery", 1, [table](InvokeArguments& arguments, Variant&) {
                           table->LoadLookUpQuery(arguments.text(0));
                       }});
    return DispatchAdapter::create(identity(family, "ContactTable"), std::move(members));
}

IDispatch* contactViewObject(std::shared_ptr<host::ContactView> view, const ObjectFamily& family)
{
    std::vector<Member> members{
        {L"CreateLookup", 1,
         [view](InvokeArguments& arguments, Variant&) {
             // Same pattern as SetScope: a local copy for the host, written back only when the
             // call succeeds.
             std::string ids = arguments.text(0);
             view->CreateLookup(ids);
             arguments.setText(0, ids);
         }},
        {L"SetActiveTab", 1,
         [view](InvokeArguments& arguments, Variant&) { view->SetActiveTab(arguments.text(0)); }},
    };
    return DispatchAdapter::create(identity(family, "ContactView"), std::move(members));
}

IDispatch* viewCollectionObject(std::shared_ptr<host::ViewCollection> views,
                                const ObjectFamily& family)
{
    std::vector<Member> members{
        {L"Create", 2, [views, family](InvokeArguments& arguments, Variant& result) {
             // Both arguments are converted before Create runs, so a bad one creates no view. The
             // lambda holds a copy of the family, because the caller's reference need not outlive
             // this function.
             setObject(result, contactViewObject(
                                   views->Create(arguments.text(0), arguments.int16(1)), family));
         }},
    };
    return DispatchAdapter::create(identity(family, "ViewCollection"), std::move(members));
}

} // namespace

IDispatch* applicationObject(std::shared_ptr<host::Application> application,
                             const ObjectFamily& family)
{
    // Capturing this reference by value copies the shared_ptr behind it, so the lambdas stay valid
    // after the function returns.
    const auto& app = application;
    // The order fixes the DISPIDs: OpenFile is 1, Views 2 and Command 5.
    std::vector<Member> members{
        {L"OpenFile", 1,
         [app](InvokeArguments& arguments, Variant&) { app->OpenFile(arguments.text(0)); }},
        {L"Views", 0,
         [app, family](InvokeArguments&, Variant& result) {
             // Every call wraps the collection in a new adapter, so two calls give the caller two
             // distinct COM objects.
             setObject(result, viewCollectionObject(app->Views(), family));
         }},
        {L"IsDBOpen", 0,
         [app](InvokeArguments&, Variant& result) {
             result = automation::boolVariant(app->IsDBOpen());
         }},
        {L"SaveCurrentLookup", 1,
         [app](InvokeArguments& arguments, Variant&) {
             app->SaveCurrentLookup(arguments.text(0));
         }},
        {L"Command", 1,
         [app](InvokeArguments& arguments, Variant&) { app->Command(arguments.int16(0)); }},
    };
    return DispatchAdapter::create(identity(family, "Application"), std::move(members));
}

IDispatch* databaseObject(std::shared_ptr<host::Database> database, const ObjectFamily& family)
{
    const auto& db = database;
    std::vector<Member> members{
        {L"OpenEx", 1,
         [db](InvokeArguments& arguments, Variant&) { db->OpenEx(arguments.text(0)); }},
        {L"ListTable", 0,
         [db, family](InvokeArguments&, Variant& result) {
             setObject(result, listTableObject(db->ListTable(), family));
         }},
        {L"Contact", 0,
         [db, family](InvokeArguments&, Variant& result) {
             setObject(result, contactTableObject(db->Contact(), family));
         }},
        {L"sales", 0,
         [db, family](InvokeArguments&, Variant& result) {
             // The value form travels here inside the family; of the tables, only this one uses
             // it.
             setObject(result, salesTableObject(db->sales(), family));
         }},
        {L"Close", 0, [db](InvokeArguments&, Variant&) { db->Close(); }},
    };
    return DispatchAdapter::create(identity(family, "Database"), std::move(members));
}

} // namespace automationserver

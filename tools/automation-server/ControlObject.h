#pragma once

#include "ServedHost.h"

#include <windows.h>
#include <oaidl.h>

namespace automationserver {

// The object through which a test runs the server: what content the host serves, what the host
// shows, the call record, a call made to fail, and the end of the process. Its own calls are not
// recorded. Members (indexes count from 0; an ID string is 12-character IDs without separators):
//   NewContent()                         start new content, empty
//   AddContact(id, name, company)        append a contact
//   AddSale(id, contact, product, type, competitor, stage, probability, units, amount, close)
//                                        append a sale; an empty or null argument has no value
//   AddListItem(list, text)              append to list 1 products, 2 types, 3 competitors
//   AddListItems(list, lines)            append each line of `lines` (ended by "\n") to a list
//   ServeContent()                       the host runs on the new content (ServedHost::serve)
//   OpenOtherDatabase(name)              the host's user opens the new content as another
//                                        database named `name` (MemoryHost::openDatabase)
//   ServeDemo(contacts, sales, seed)     the host runs on the seeded sample database
//   CallRecord()                         the record, one line each, each ended by "\n"
//   ClearCallRecord()
//   IsRunning(), DatabaseOpen()          booleans
//   CurrentLookup()                      ID string
//   SetCurrentLookup(ids), SetCurrentLookupAll()
//   ViewCount(), ViewType(i), ViewActiveTab(i) (null until set), ViewContacts(i) (ID string)
//   CommandCount(), CommandAt(i)
//   OpenDatabase(), CloseDatabase(), QuitHost()   what the host's user does
//   DeleteContact(id)                    the host's user deletes a contact of the open database
//   FailNextCall(member, description)    ServedHost::failNextCall
//   SalesFieldsAsText(on)                the sales table hands every value over as text in the
//                                        server's locale (SalesValueForm::LocaleText), or as
//                                        stored; until the next ServeContent or ServeDemo
//   NumbersAsCurrencyAndDecimal(on)      amounts as VT_CY, probabilities and units as VT_DECIMAL
//                                        (SalesValueForm::CurrencyAndDecimal), or as stored
//   ProcessId()                          the server process, so a test can see it end
//   EndProcess()                         the process ends at once, inside the call, as a crash
//                                        would: this call and every later one fail
IDispatch* controlObject(ServedHost& served);

} // namespace automationserver

#pragma once

#include "host/HostConnector.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

// The calls a run made, one line each, oldest first.
using CallLog = std::vector<std::string>;

// A host that records every call made through it and then forwards it to another host. Tests use
// it to see which calls a run makes, with which arguments and in what order.
//
// Each line is `Object.Member(arguments)`, arguments separated by ", ":
//   - Object is the interface the call was made on: HostConnector, Application, ViewCollection,
//     ContactView, Database, DropDownListTable, ContactTable, or Table (the sales table);
//   - texts are written in double quotes, with \" \\ \n \r \t and \xHH escapes for ", \ and
//     control characters; numbers are written in decimal;
//   - the line is recorded before the call is forwarded, so a call that faults is recorded too;
//   - when the last reference to an object goes, `Object.Release()` is recorded (a released
//     automation object).
// For example:
//   HostConnector.createApplication()
//   Application.OpenFile("")
//   Application.SaveCurrentLookup("/home/ann/.local/share/Orvalen/~currentLU.lku")
//   ViewCollection.Create("CV", 1)
//   DropDownListTable.SetScope(1)
//   Table.Data(25)
//   ContactView.Release()
//
// A check given to the constructor runs after each call is recorded and before it is forwarded,
// with the object's and the member's names ("Table", "Data"); a fault it throws is the call's, so
// a test can make any chosen call fail as a host would. Releases are never checked.
struct RecordingJournal; // what the recorded objects of one host share

class RecordingHost : public HostConnector {
public:
    using CallCheck = std::function<void(const std::string& object, const std::string& member)>;

    explicit RecordingHost(std::shared_ptr<HostConnector> host,
                           std::shared_ptr<CallLog> log = std::make_shared<CallLog>(),
                           CallCheck check = {});
    ~RecordingHost() override;

    std::shared_ptr<Application> createApplication() override;
    std::shared_ptr<Database> createDatabase() override;
    std::string description() const override;

    const CallLog& calls() const { return *m_log; }
    const std::shared_ptr<CallLog>& log() const { return m_log; }
    void clear() { m_log->clear(); }

    // A text as a call line writes it: quoted and escaped.
    static std::string quoted(const std::string& text);

private:
    std::shared_ptr<HostConnector> m_host;
    std::shared_ptr<CallLog> m_log;
    std::shared_ptr<const RecordingJournal> m_journal;
};

} // namespace host

#pragma once

#include "SalesValueForm.h"

#include "host/DatabaseContent.h"
#include "host/HostConnector.h"
#include "host/RecordingHost.h"
#include "host/memory/MemoryHost.h"

#include <memory>
#include <optional>
#include <string>

namespace automationserver {

// The host the server serves: a memory host over the content a test chose, reached through a
// recording host so that every call that arrives is written down as the recording host writes it.
// A test can make the next call of a chosen member fail, as the host would fail it.
class ServedHost {
public:
    // Until a test chooses content, the host runs with an empty database open.
    ServedHost();
    ServedHost(const ServedHost&) = delete;
    ServedHost& operator=(const ServedHost&) = delete;

    // A new host on `content`, with its database open, its current lookup all contacts, no views
    // and no commands; the call record is cleared and no call is made to fail. Objects handed out
    // before keep talking to the host they were made by.
    void serve(host::DatabaseContent content);

    host::HostConnector& connector() { return *m_connector; }
    memoryhost::MemoryHost& host() { return *m_host; }

    const host::CallLog& callRecord() const { return *m_log; }
    void record(const std::string& line) { m_log->push_back(line); }
    void clearCallRecord() { m_log->clear(); }

    // The next call of `member` (as the record names it: "Data", "createApplication") fails with
    // fault 440 and `description`, which may be empty.
    void failNextCall(std::string member, std::string description);

    // How the sales table hands its values over; as stored until a test says otherwise, and
    // again after serve().
    SalesValueForm salesValueForm() const { return m_salesValueForm; }
    void setSalesValueForm(SalesValueForm form) { m_salesValueForm = form; }

private:
    void check(const std::string& member);

    std::shared_ptr<host::CallLog> m_log = std::make_shared<host::CallLog>();
    std::shared_ptr<memoryhost::MemoryHost> m_host;
    std::shared_ptr<host::RecordingHost> m_connector;
    struct Failure {
        std::string member;
        std::string description;
    };
    std::optional<Failure> m_failure;
    SalesValueForm m_salesValueForm = SalesValueForm::AsStored;
};

} // namespace automationserver

#pragma once

#include "host/ContactTable.h"
#include "host/Database.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bench {

// The host calls of one run on the sales table, the database and the contact table, one byte
// each, so that a run of millions of calls can be kept and replayed: the recording host keeps
// each call as a line of text, which at 10^6 records would need gigabytes.
//
//     CallRecorder recorder(database, contacts);
//     runCase(recorder.database(), recorder.contacts());   // the run, with its calls recorded
//     recorder.replay(database, contacts);                  // the same calls, nothing evaluated
class CallRecorder {
public:
    CallRecorder(host::Database& database, host::ContactTable& contacts);
    ~CallRecorder();

    // Stand-ins for the two that record every call and then forward it.
    host::Database& database();
    host::ContactTable& contacts();

    std::size_t callCount() const { return m_calls.size(); }
    // The calls in the recording host's words ("Table.Data(25)"), for a check against it.
    std::vector<std::string> lines() const;

    // Makes the recorded calls again on `database` and `contacts`, results unused: the host's own
    // cost of the run.
    void replay(host::Database& database, host::ContactTable& contacts) const;

private:
    class Recording;
    std::vector<std::uint8_t> m_calls;
    std::string m_lookupPath;
    std::unique_ptr<Recording> m_recording;
};

} // namespace bench

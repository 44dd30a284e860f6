#pragma once

#include "host/HostConnector.h"

#include <QString>
#include <QStringList>

#include <memory>

// "busy" while the platform's busy cursor is up, "normal" while no cursor overrides the
// windows' own, otherwise "other".
QString cursorState();

// A host in front of another that notes the cursor at the host calls a run's progress depends on:
// the sales table, the calls that show the view, the database's close and the lookup's save. Each
// note is "Member: state", for example "CreateLookup: busy", in the order of the calls.
class CursorProbe : public host::HostConnector {
public:
    explicit CursorProbe(std::shared_ptr<host::HostConnector> host);

    std::shared_ptr<host::Application> createApplication() override;
    std::shared_ptr<host::Database> createDatabase() override;

    const QStringList& cursorAtCalls() const { return *m_notes; }

private:
    std::shared_ptr<host::HostConnector> m_host;
    std::shared_ptr<QStringList> m_notes = std::make_shared<QStringList>();
};

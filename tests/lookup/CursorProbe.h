#pragma once

#include "host/HostConnector.h"

#include <QList>

#include <memory>

// A host in front of another that notes, each time the run asks for the sales table, whether the
// busy cursor is up.
class CursorProbe : public host::HostConnector {
public:
    explicit CursorProbe(std::shared_ptr<host::HostConnector> host);

    std::shared_ptr<host::Application> createApplication() override;
    std::shared_ptr<host::Database> createDatabase() override;

    const QList<bool>& busyAtSales() const { return *m_busyAtSales; }

private:
    std::shared_ptr<host::HostConnector> m_host;
    std::shared_ptr<QList<bool>> m_busyAtSales = std::make_shared<QList<bool>>();
};

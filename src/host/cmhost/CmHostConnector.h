#pragma once

#include "host/HostConnector.h"

#include <filesystem>

namespace cmhost {

// Creates automation objects that talk to the stand-in host whose session lives in `sessionFolder`.
class CmHostConnector : public host::HostConnector {
public:
    explicit CmHostConnector(std::filesystem::path sessionFolder);

    std::shared_ptr<host::Application> createApplication() override;
    std::shared_ptr<host::Database> createDatabase() override;
    std::string description() const override;

private:
    std::filesystem::path m_sessionFolder;
};

} // namespace cmhost

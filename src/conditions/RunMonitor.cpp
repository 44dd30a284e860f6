/*
 * Supplies one shared monitor that never asks for a stop, and the fixed message of RunStopped.
 */
#include "conditions/RunMonitor.h"

namespace conditions {

namespace {

class Unmonitored : public RunMonitor {
public:
    void passStarted(std::string_view) override {}
    bool recordRead() override { return false; }
};

} // namespace

RunMonitor& unmonitored()
{
    // Built on first use; holding no state, it can serve every run.
    static Unmonitored monitor;
    return monitor;
}

const char* RunStopped::what() const noexcept
{
    return "the run was stopped before it had read every record";
}

} // namespace conditions

#pragma once

#include <QLockFile>

#include <memory>

namespace startup {

// The previous-instance test: a per-user lock file in the runtime folder, held for the life of the
// process. A dead instance's lock is taken over; a live one's never.
class SingleInstance {
public:
    SingleInstance();
    // True when no other instance holds the lock; this one holds it from then on.
    bool acquire();

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace startup

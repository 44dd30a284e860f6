#pragma once

namespace automation {

// The calling thread's membership of a single-threaded COM apartment, for the life of this object.
// Automation objects created on the thread are called from it alone, and must all be released
// before this object ends. If the thread already belongs to a multithreaded apartment (a library
// joined one first), that apartment serves instead and is left as it is.
class ComApartment {
public:
    // COM that cannot be started is fault 440 with the system's text.
    ComApartment();
    ~ComApartment();

    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool m_joined = false;
};

} // namespace automation

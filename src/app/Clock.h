#pragma once

#include <QDateTime>

#include <chrono>
#include <functional>

namespace app {

// The one place the program asks for the current date and time, so that what depends on "today"
// (the editor's date defaults) can be tested on any day.
class Clock {
public:
    using Source = std::function<QDateTime()>;

    // The local date and time now, or what the source set in its place says.
    static QDateTime now();

    // Today on the local calendar, at the moment of asking: the day that conditions named from
    // today count from. A source that tells the time in another zone is read in local time too.
    static std::chrono::local_days today();

    // Replaces the system clock (an empty source restores it).
    static void set(Source source);
};

} // namespace app

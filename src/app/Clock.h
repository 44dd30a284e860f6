#pragma once

#include <QDateTime>

#include <functional>

namespace app {

// The one place the program asks for the current date and time, so that what depends on "today"
// (the editor's date defaults) can be tested on any day.
class Clock {
public:
    using Source = std::function<QDateTime()>;

    // The local date and time now, or what the source set in its place says.
    static QDateTime now();

    // Replaces the system clock (an empty source restores it).
    static void set(Source source);
};

} // namespace app

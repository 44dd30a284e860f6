/*
 * Tells the time through one replaceable function, and by the system clock while that function is
 * empty.
 */
#include "app/Clock.h"

namespace app {

namespace {

Clock::Source& source()
{
    // Built on the first call, so it is ready even for callers during static initialisation.
    static Clock::Source current;
    return current;
}

} // namespace

QDateTime Clock::now()
{
    return source() ? source()() : QDateTime::currentDateTime();
}

std::chrono::local_days Clock::today()
{
    using namespace std::chrono;
    const QDate date = now().toLocalTime().date();
    return local_days{year{date.year()} / month{static_cast<unsigned>(date.month())}
                      / day{static_cast<unsigned>(date.day())}};
}

void Clock::set(Source replacement)
{
    source() = std::move(replacement);
}

} // namespace app

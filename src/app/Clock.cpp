#include "app/Clock.h"

namespace app {

namespace {

Clock::Source& source()
{
    static Clock::Source current;
    return current;
}

} // namespace

QDateTime Clock::now()
{
    return source() ? source()() : QDateTime::currentDateTime();
}

void Clock::set(Source replacement)
{
    source() = std::move(replacement);
}

} // namespace app

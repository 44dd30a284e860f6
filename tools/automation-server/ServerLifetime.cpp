#include "ServerLifetime.h"

#include <utility>

namespace automationserver {

long ServerLifetime::s_objects = 0;
std::function<void()> ServerLifetime::s_end;

void ServerLifetime::objectCreated()
{
    ++s_objects;
}

void ServerLifetime::objectReleased()
{
    if (--s_objects == 0 && s_end)
        s_end();
}

void ServerLifetime::onLastRelease(std::function<void()> end)
{
    s_end = std::move(end);
}

} // namespace automationserver

#pragma once

#include <windows.h>
#include <guiddef.h>

namespace automationserver {

// The server's own classes. The application and database classes are reached by the programmatic
// identifiers that /RegServer is given; the control class, which only tests use, by its class ID.
// {5C0E7A31-8D42-4B6F-9E15-3A7C2D9B4E01}
inline constexpr CLSID ApplicationClass = {
    0x5c0e7a31, 0x8d42, 0x4b6f, {0x9e, 0x15, 0x3a, 0x7c, 0x2d, 0x9b, 0x4e, 0x01}};
// {5C0E7A31-8D42-4B6F-9E15-3A7C2D9B4E02}
inline constexpr CLSID DatabaseClass = {
    0x5c0e7a31, 0x8d42, 0x4b6f, {0x9e, 0x15, 0x3a, 0x7c, 0x2d, 0x9b, 0x4e, 0x02}};
// {5C0E7A31-8D42-4B6F-9E15-3A7C2D9B4E03}
inline constexpr CLSID ControlClass = {
    0x5c0e7a31, 0x8d42, 0x4b6f, {0x9e, 0x15, 0x3a, 0x7c, 0x2d, 0x9b, 0x4e, 0x03}};

} // namespace automationserver

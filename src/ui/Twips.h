#pragma once

#include <QRect>

#include <cmath>

namespace ui {

// Places and sizes of the forms (the splash, the dialogs) are laid out in twips: 15 twips make
// one device-independent pixel.
inline int pixelsFromTwips(int value)
{
    return static_cast<int>(std::lround(value / 15.0));
}

// A control's rectangle, relative to its container, from twips.
inline QRect rectFromTwips(int left, int top, int width, int height)
{
    return {pixelsFromTwips(left), pixelsFromTwips(top), pixelsFromTwips(width),
            pixelsFromTwips(height)};
}

} // namespace ui

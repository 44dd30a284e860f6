#pragma once

#include "ui/TextScale.h"

#include <QRect>

#include <cmath>

namespace ui {

// Places and sizes of the forms (the splash, the dialogs) are laid out in twips: 15 twips make
// one device-independent pixel at the text size the forms were made for, and proportionally
// more at a larger text size of the user's (`scale`, see ui/TextScale.h).
inline int pixelsFromTwips(int value, double scale)
{
    return static_cast<int>(std::lround(value * scale / 15.0));
}

inline int pixelsFromTwips(int value)
{
    return pixelsFromTwips(value, textScale());
}

// A control's rectangle, relative to its container, from twips.
inline QRect rectFromTwips(int left, int top, int width, int height)
{
    const double scale = textScale();
    return {pixelsFromTwips(left, scale), pixelsFromTwips(top, scale),
            pixelsFromTwips(width, scale), pixelsFromTwips(height, scale)};
}

} // namespace ui

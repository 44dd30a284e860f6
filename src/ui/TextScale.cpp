#include "ui/TextScale.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr double DesignedDotsPerInch = 96;
constexpr double DesignedTextPixels = 12;
constexpr double PointsPerInch = 72;

} // namespace

double textScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return textScaleFor(QGuiApplication::font(),
                        screen != nullptr ? screen->logicalDotsPerInchY() : DesignedDotsPerInch);
}

double textScaleFor(const QFont& font, double dotsPerInch)
{
    const double pixels = font.pixelSize() > 0 ? font.pixelSize()
                                               : font.pointSizeF() * dotsPerInch / PointsPerInch;
    return std::max(1.0, pixels / DesignedTextPixels);
}

int scaledPixelSize(int designedPixels)
{
    // The small allowance keeps a product that is whole in decimals (10 x 1.5) from falling a
    // pixel short in binary.
    constexpr double Allowance = 1e-9;
    return std::max(1, static_cast<int>(std::floor(designedPixels * textScale() + Allowance)));
}

} // namespace ui

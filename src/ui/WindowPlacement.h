#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace ui {

// Where the frame of a window whose client area is `clientSize` goes, so that the whole window
// as a person sees it, title bar and borders included, sits in the middle of `area`.
QPoint centredFramePosition(QSize clientSize, QMargins frame, QRect area);

// Centres the top-level `window` on its screen, frame included. The window system tells the
// frame only once the window is on screen: a window placed before that is placed again, once,
// when it first shows, should its frame have turned out different.
void centreOnScreen(QWidget* window);

} // namespace ui

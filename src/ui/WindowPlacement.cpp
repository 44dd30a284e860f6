#include "ui/WindowPlacement.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

QMargins frameOf(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

void placeCentred(QWidget* window, QMargins frame)
{
    const QScreen* screen = window->screen();
    if (screen == nullptr)
        return;
    // A top-level window's position is that of its frame.
    window->move(centredFramePosition(window->size(), frame, screen->availableGeometry()));
}

// Places the window again when it is first exposed, if the frame is not the one it was placed
// with; then goes.
class CentreWhenFrameKnown : public QObject {
public:
    CentreWhenFrameKnown(QWidget* window, QMargins assumed)
        : QObject(window), m_window(window), m_assumed(assumed)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && m_window && m_window->windowHandle() == watched &&
            m_window->windowHandle()->isExposed()) {
            const QMargins frame = frameOf(m_window);
            if (frame != m_assumed)
                placeCentred(m_window, frame);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QMargins m_assumed;
};

} // namespace

QPoint centredFramePosition(QSize clientSize, QMargins frame, QRect area)
{
    QRect outer(QPoint(), clientSize.grownBy(frame));
    outer.moveCenter(area.center());
    return outer.topLeft();
}

void centreOnScreen(QWidget* window)
{
    const bool shown = window->isVisible();
    // The native window, made now: some window systems tell its frame before it shows.
    window->winId();
    const QMargins frame = frameOf(window);
    placeCentred(window, frame);
    if (!shown)
        window->windowHandle()->installEventFilter(new CentreWhenFrameKnown(window, frame));
}

} // namespace ui

#include "ui/BusyBar.h"

#include <QPainter>
#include <QStyleOptionProgressBar>
#include <QStylePainter>

namespace ui {

namespace {

// The block goes from one end of the bar to the other in this time.
constexpr qint64 MillisecondsPerCrossing = 1200;
constexpr int MillisecondsPerFrame = 40;

bool isBusy(const QProgressBar& bar)
{
    return bar.minimum() == 0 && bar.maximum() == 0;
}

// Where the block's left edge is, from the content's left, `elapsedMs` after the bar began: it
// goes right, then back, the whole block always inside the bar.
int blockOffset(qint64 elapsedMs, int room)
{
    const qint64 phase = elapsedMs % (2 * MillisecondsPerCrossing);
    const qint64 along = phase < MillisecondsPerCrossing ? phase : 2 * MillisecondsPerCrossing - phase;
    return int(along * room / MillisecondsPerCrossing);
}

} // namespace

BusyBar::BusyBar(QWidget* parent) : QProgressBar(parent)
{
    setTextVisible(false);
    m_sinceStart.start();
    m_frames.setInterval(MillisecondsPerFrame);
    connect(&m_frames, &QTimer::timeout, this, [this] {
        if (isBusy(*this))
            update();
    });
    m_frames.start();
}

void BusyBar::paintEvent(QPaintEvent* event)
{
    if (!isBusy(*this)) {
        QProgressBar::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_ProgressBarGroove, option);

    const QRect content = style()->subElementRect(QStyle::SE_ProgressBarContents, &option, this);
    const int blockWidth = qMin(qMax(content.width() / 4, 8), content.width());
    const int left = blockOffset(m_sinceStart.elapsed(), content.width() - blockWidth);
    painter.setClipRect(content);
    painter.fillRect(QRect(content.left() + left, content.top(), blockWidth, content.height()),
                     palette().brush(QPalette::Active, QPalette::Highlight));
}

} // namespace ui

#include "startup/frmSplash.h"

#include "ui/Twips.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace startup {

namespace {

using ui::pixelsFromTwips;
using ui::rectFromTwips;

QLine lineInTwips(int x1, int y1, int x2, int y2)
{
    return {pixelsFromTwips(x1), pixelsFromTwips(y1), pixelsFromTwips(x2), pixelsFromTwips(y2)};
}

// A 9.75 point sans font, made a little smaller where this system's sans font is too wide for the
// caption's place, so that the whole caption always shows. The application's font is the
// system's own sans face on every platform; a family named here would be missing on some (one
// that Windows lacks comes out in a serif face).
QFont labelFont(const QString& caption, const QSize& place)
{
    QFont font = QGuiApplication::font();
    font.setStyleHint(QFont::SansSerif);
    constexpr double Wanted = 9.75;
    constexpr double Smallest = 7.0;
    for (double size = Wanted; size >= Smallest; size -= 0.25) {
        font.setPointSizeF(size);
        const QFontMetrics metrics(font);
        if (metrics.boundingRect(caption).width() <= place.width() &&
            metrics.height() <= place.height())
            break;
    }
    return font;
}

} // namespace

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      m_lines{lineInTwips(0, 0, 4680, 0), lineInTwips(0, 1200, 4680, 1200),
              lineInTwips(0, 0, 0, 1200), lineInTwips(4660, 0, 4660, 1200),
              lineInTwips(4680, 0, 4680, 1200)}
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(pixelsFromTwips(4680), pixelsFromTwips(1215));
    setCursor(Qt::WaitCursor);
    setAutoFillBackground(true);

    Label1 = new QLabel(QStringLiteral("Loading... Please Wait!"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(rectFromTwips(1320, 480, 2115, 315));
    Label1->setFont(labelFont(Label1->text(), Label1->size()));
}

void frmSplash::centreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void frmSplash::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // A line on the form's outer edge would fall just outside it; draw it on the last pixel.
    const QRect inside = rect();
    for (const QLine& line : m_lines) {
        const QPoint from(std::min(line.x1(), inside.right()), std::min(line.y1(), inside.bottom()));
        const QPoint to(std::min(line.x2(), inside.right()), std::min(line.y2(), inside.bottom()));
        painter.drawLine(from, to);
    }
    m_painted = true;
}

} // namespace startup

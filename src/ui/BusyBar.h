#pragma once

#include <QElapsedTimer>
#include <QProgressBar>
#include <QTimer>

namespace ui {

// A progress bar for work whose end is not known: a block in the palette's highlight that moves
// from one end of the bar to the other and back, in every style. Styles draw such a bar with animations of their own, and
// Windows' own style draws it from the system's theme, which shows an empty box where the theme
// lacks the part: the person would see no sign that the run is alive.
//
// The block moves with the time elapsed, not with each repaint: a run that handles events only a
// few times a second still shows it further along each time.
class BusyBar : public QProgressBar {
    Q_OBJECT

public:
    explicit BusyBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QElapsedTimer m_sinceStart;
    QTimer m_frames;
};

} // namespace ui

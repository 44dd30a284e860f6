#pragma once

#include <QLabel>
#include <QLine>
#include <QWidget>

#include <array>

namespace startup {

// The splash form shown while the program attaches to the host: borderless, without a task-bar
// entry, centred on the screen, framed by five lines, with a wait cursor over it.
class frmSplash : public QWidget {
    Q_OBJECT

public:
    explicit frmSplash(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;

    // The frame's lines in pixels, as laid out (the rightmost one lies on the form's edge).
    const std::array<QLine, 5>& lines() const { return m_lines; }
    // Whether the form has been painted at least once.
    bool painted() const { return m_painted; }

    void centreOnScreen();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QLine, 5> m_lines;
    bool m_painted = false;
};

} // namespace startup

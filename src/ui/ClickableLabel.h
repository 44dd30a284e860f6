#pragma once

#include <QLabel>

namespace ui {

// A label that reports a click (a left press and release on it), for the captions beside option
// buttons that are drawn without one: clicking the text selects the button.
class ClickableLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace ui

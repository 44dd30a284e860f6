#pragma once

#include <QLineEdit>

namespace ui {

// A one-line box that holds ASCII digits only, however the text comes in. Typed characters pass
// a filter: digits and Backspace reach the box, every other character (signs, separators,
// spaces, Enter) is dropped without a word; keys that type nothing (Delete, the arrows, Esc,
// shortcuts) work as usual. A validator refuses whatever else would put a non-digit in the box:
// a paste, a drop, an input method's text.
class DigitsLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit DigitsLineEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace ui

#include "ui/DigitsLineEdit.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace ui {

namespace {

constexpr char16_t Backspace = 8;

// What the filter lets through of a key's text: a digit or Backspace, one character at a time.
bool passesDigitFilter(const QString& typed)
{
    if (typed.size() != 1)
        return false;
    const char16_t code = typed.front().unicode();
    return code == Backspace || (code >= u'0' && code <= u'9');
}

// Keys whose text is no typing: Esc belongs to the dialog, and shortcuts (paste, undo, select
// all, ...) do their own work, checked by the validator where they change the text.
bool typesNothing(const QKeyEvent* event)
{
    return event->text().isEmpty() || event->key() == Qt::Key_Escape ||
           (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

DigitsLineEdit::DigitsLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // Plain digits, as many as the user likes: no range and no locale's signs or separators.
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}

void DigitsLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (typesNothing(event) || passesDigitFilter(event->text())) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Dropped: the box never sees it, and neither does the dialog (Enter presses nothing).
    event->accept();
}

} // namespace ui

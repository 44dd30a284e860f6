#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The user's acts on a condition editor, as a person does them with the mouse.
namespace editorUser {

// Picks `field` from the drop-down of the field box of `slot`.
void chooseField(QWidget& editor, int slot, const QString& field);
// Clicks the list entry `text` of `slot` (with Ctrl: adds it to the selection or takes it out).
void clickEntry(QWidget& editor, int slot, const QString& text,
                Qt::KeyboardModifiers modifiers = Qt::ControlModifier);
// The texts of `slot`'s list, all or only the selected ones, in the list's order.
QStringList entries(QWidget& editor, int slot);
QStringList selectedEntries(QWidget& editor, int slot);
// A click on the control `name`.
void click(QWidget& editor, const QString& name);

} // namespace editorUser

/*
 * Drives a condition editor through QTest mouse clicks on its real child widgets. Each act finds
 * its widget by object name, with the slot number appended for a field box or list, and keeps
 * nothing between calls. A control, field or entry that can't be found throws std::runtime_error,
 * so a test stops at the act that failed.
 */
#include "EditorUser.h"

#include <QComboBox>
#include <QListWidget>
#include <QtTest>

#include <stdexcept>

namespace editorUser {

namespace {

template <typename Widget>
Widget* control(QWidget& editor, const QString& name)
{
    auto* widget = editor.findChild<Widget*>(name);
    if (widget == nullptr)
        throw std::runtime_error("no control " + name.toStdString());
    return widget;
}

QListWidget* list(QWidget& editor, int slot)
{
    return control<QListWidget>(editor, QStringLiteral("lstMainCriteria%1").arg(slot));
}

QStringList texts(QListWidget* list, bool selectedOnly)
{
    QStringList result;
    for (int row = 0; row < list->count(); ++row) {
        if (!selectedOnly || list->item(row)->isSelected())
            result << list->item(row)->text();
    }
    return result;
}

} // namespace

void chooseField(QWidget& editor, int slot, const QString& field)
{
    auto* box = control<QComboBox>(editor, QStringLiteral("cmbMain%1").arg(slot));
    const int index = box->findText(field);
    if (index < 0)
        throw std::runtime_error("no field " + field.toStdString());
    box->showPopup();
    QAbstractItemView* popup = box->view();
    const QRect entry = popup->visualRect(popup->model()->index(index, 0));
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, entry.center());
    // Closes a popup that the click left open, so that it can't catch the next click.
    if (popup->isVisible())
        box->hidePopup();
}

void clickEntry(QWidget& editor, int slot, const QString& text, Qt::KeyboardModifiers modifiers)
{
    QListWidget* entries = list(editor, slot);
    const auto found = entries->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Two entries with the same text are refused too, since the click could land on the wrong one.
    if (found.size() != 1)
        throw std::runtime_error("no single entry " + text.toStdString());
    // Scrolling comes first: an entry outside the visible part would have its centre outside the
    // viewport.
    entries->scrollToItem(found.front());
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, modifiers,
                      entries->visualItemRect(found.front()).center());
}

QStringList entries(QWidget& editor, int slot)
{
    return texts(list(editor, slot), false);
}

QStringList selectedEntries(QWidget& editor, int slot)
{
    return texts(list(editor, slot), true);
}

void click(QWidget& editor, const QString& name)
{
    QTest::mouseClick(control<QWidget>(editor, name), Qt::LeftButton);
}

} // namespace editorUser

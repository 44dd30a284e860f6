#pragma once

#include <QStyledItemDelegate>

namespace ui {

// How a list box of the dialogs draws its entries, in every style:
// - the selection looks the same with and without the focus: a style's "inactive" selection is
//   often a faint grey on white (Windows' is the window's own colour), and the selected entries
//   of a list that the user is not in, or that the program selected, would not be seen;
// - an entry is as wide as the list and a longer one is cut short with "...", its whole text in
//   its tool tip: a horizontal scroll bar would take the room of a row and hide it.
class ListBoxDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

} // namespace ui

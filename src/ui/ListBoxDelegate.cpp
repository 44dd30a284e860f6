#include "ui/ListBoxDelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace ui {

void ListBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    QStyleOptionViewItem drawn(option);
    // A view without the focus draws with its palette's inactive colours and, in Windows' own
    // style, the theme's unfocused selection.
    if (drawn.state & QStyle::State_Enabled)
        drawn.state |= QStyle::State_Active;
    // Windows' own style takes the selection from the system's theme, which draws a barely
    // visible one without the focus and none at all where no theme is loaded: an enabled list's
    // selection is the palette's highlight in every style.
    if ((drawn.state & QStyle::State_Enabled) && (drawn.state & QStyle::State_Selected)) {
        painter->fillRect(option.rect, option.palette.brush(QPalette::Active, QPalette::Highlight));
        drawn.palette.setBrush(QPalette::Text,
                               option.palette.brush(QPalette::Active, QPalette::HighlightedText));
        drawn.state &= ~QStyle::State_Selected;
    }
    QStyledItemDelegate::paint(painter, drawn, index);
}

QSize ListBoxDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The list makes each entry at least as wide as itself, and no wider than this asks.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(1);
    return size;
}

bool ListBoxDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QFontMetrics metrics(option.font);
    // The text's room: the entry's, less the margin the style leaves on each side of the text.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    if (metrics.horizontalAdvance(text) <= option.rect.width() - 2 * margin) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), text, view, option.rect);
    return true;
}

} // namespace ui

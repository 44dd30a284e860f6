#pragma once

#include <QListWidgetItem>

namespace ui {

// An entry of a list box that sorts its entries: alphabetically as the user's language orders
// words, ignoring letter case, and entries that differ only in case by their exact text, so that
// the order never depends on the order of adding.
class SortedListItem : public QListWidgetItem {
public:
    explicit SortedListItem(const QString& text);

    bool operator<(const QListWidgetItem& other) const override;
};

} // namespace ui

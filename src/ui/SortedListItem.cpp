#include "ui/SortedListItem.h"

#include <QCollator>

namespace ui {

namespace {

// One collator for every comparison: making one costs far more than comparing with it.
const QCollator& caseInsensitiveCollator()
{
    static const QCollator collator = [] {
        QCollator result;
        result.setCaseSensitivity(Qt::CaseInsensitive);
        return result;
    }();
    return collator;
}

} // namespace

SortedListItem::SortedListItem(const QString& text)
    : QListWidgetItem(text)
{
}

bool SortedListItem::operator<(const QListWidgetItem& other) const
{
    const QString mine = text();
    const QString theirs = other.text();
    const int order = caseInsensitiveCollator().compare(mine, theirs);
    if (order != 0)
        return order < 0;
    return mine < theirs;
}

} // namespace ui

#include "ui/DatePicker.h"

#include <QLocale>

namespace ui {

namespace {

// The user's short date form, its year always written in full: a two-digit year would be read
// back in the wrong century.
QString dateOnlyFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

} // namespace

DatePicker::DatePicker(QWidget* parent)
    : QDateTimeEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(dateOnlyFormat());
    // The whole range of the dates the program keeps.
    setDateTimeRange(QDateTime(QDate(100, 1, 1), QTime(0, 0)),
                     QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
}

} // namespace ui

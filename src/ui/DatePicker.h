#pragma once

#include <QDateTimeEdit>

namespace ui {

// A date field with a calendar that drops down from it. It shows the date only, in the user's
// short date form with the whole year; the time of day that it is given is kept in its value.
class DatePicker : public QDateTimeEdit {
    Q_OBJECT

public:
    explicit DatePicker(QWidget* parent = nullptr);
};

} // namespace ui

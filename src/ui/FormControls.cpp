#include "ui/FormControls.h"

#include "ui/ClickableLabel.h"
#include "ui/DatePicker.h"
#include "ui/DigitsLineEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace ui::controls {

namespace {

QString withoutAccessKey(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

} // namespace

QWidget* line(const QString& name, QColor colour, QRect place, QWidget* parent)
{
    auto* result = new QWidget(parent);
    result->setObjectName(name);
    result->setGeometry(place.x(), place.y(), place.width(), 1);
    QPalette palette = result->palette();
    palette.setColor(QPalette::Window, colour);
    result->setPalette(palette);
    result->setAutoFillBackground(true);
    return result;
}

QGroupBox* frame(const QString& title, const QString& name, QRect place, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    box->setGeometry(place);
    box->setAccessibleName(title);
    return box;
}

QRadioButton* optionButton(const QString& name, QRect place, QWidget* frame)
{
    auto* button = new QRadioButton(frame);
    button->setObjectName(name);
    button->setGeometry(place);
    return button;
}

ClickableLabel* optionLabel(const QString& text, const QString& name, QRect place,
                            QAbstractButton* option, QWidget* frame)
{
    auto* label = new ClickableLabel(text, frame);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAccessibleName(text);
    option->setAccessibleName(text);
    return label;
}

QPushButton* commandButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setAccessibleName(withoutAccessKey(caption));
    return button;
}

QPushButton* commandButton(const QString& caption, const QString& name, QRect place,
                           QWidget* parent)
{
    auto* button = commandButton(caption, name, parent);
    button->setGeometry(place);
    return button;
}

QLabel* plainLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleName(text);
    return label;
}

QLabel* plainLabel(const QString& text, const QString& name, QRect place, QWidget* parent)
{
    auto* label = plainLabel(text, name, parent);
    label->setGeometry(place);
    return label;
}

QCheckBox* checkBox(const QString& name, QRect place, QWidget* parent)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    box->setGeometry(place);
    return box;
}

QComboBox* dropDownList(const QString& name, const QString& accessibleName, QRect place,
                        QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);
    box->setGeometry(place);
    box->setAccessibleName(accessibleName);
    return box;
}

QListWidget* sortedListBox(const QString& name, const QString& accessibleName, QRect place,
                           QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSortingEnabled(true);
    list->setGeometry(place);
    list->setAccessibleName(accessibleName);
    return list;
}

DigitsLineEdit* digitsBox(const QString& name, const QString& accessibleName, QRect place,
                          QWidget* parent)
{
    auto* box = new DigitsLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(place);
    box->setAccessibleName(accessibleName);
    return box;
}

DatePicker* datePicker(const QString& name, const QString& accessibleName, QRect place,
                       QWidget* parent)
{
    auto* picker = new DatePicker(parent);
    picker->setObjectName(name);
    picker->setGeometry(place);
    picker->setAccessibleName(accessibleName);
    return picker;
}

void keepTabStopOnSelectedOption(QRadioButton* option)
{
    const auto follow = [option](bool selected) {
        option->setFocusPolicy(selected ? Qt::StrongFocus : Qt::ClickFocus);
    };
    follow(option->isChecked());
    QObject::connect(option, &QRadioButton::toggled, option, follow);
}

} // namespace ui::controls

/*
 * Builds the controls of a form one call at a time: a call creates a widget under the parent it is
 * given, sets its object name and, where a place is passed, its geometry, and returns it for the
 * caller to fill and connect. The Qt parent owns the result, so callers must not delete it while
 * keeping the form. Nothing is remembered between calls. An option button or check box has to be
 * made before its caption, because optionLabel writes the accessible name onto the existing
 * option.
 */
#include "ui/FormControls.h"

#include "ui/ClickableLabel.h"
#include "ui/DatePicker.h"
#include "ui/DigitsLineEdit.h"
#include "ui/ListBoxDelegate.h"
#include "ui/TextScale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace ui::controls {

namespace {

QString withoutAccessKey(QString caption)
{
    // Works on its own copy, so the caption shown on the button keeps its access key: "&Start" is
    // read as "Start".
    return caption.remove(QLatin1Char('&'));
}

// A control of kind `Control` at `place` in `parent`; a check box drawn without a caption takes
// its name for screen readers from its label, so an empty name is left unset.
template <typename Control>
Control* placedControl(const QString& name, const QString& accessibleName, QRect place,
                       QWidget* parent)
{
    // `Control` needs a constructor that takes only a parent.
    auto* control = new Control(parent);
    control->setObjectName(name);
    control->setGeometry(place);
    if (!accessibleName.isEmpty())
        control->setAccessibleName(accessibleName);
    return control;
}

// `place`, grown about its centre to hold the indicator that the style draws for `option` (a
// circle or a box, larger with more dots per inch for fonts): a smaller place would cut it.
QRect placeHoldingIndicator(QRect place, const QAbstractButton* option,
                            QStyle::PixelMetric width, QStyle::PixelMetric height)
{
    const QStyle* style = option->style();
    const QSize indicator(style->pixelMetric(width, nullptr, option),
                          style->pixelMetric(height, nullptr, option));
    // The larger of the two in each direction: a place wide enough but too low grows in height
    // only, and a place never shrinks.
    const QSize needed = place.size().expandedTo(indicator);
    if (needed == place.size())
        return place;
    const QSize growth = needed - place.size();
    // The halves are taken so that an odd growth is not lost: a 10 by 10 place for a 13 by 13
    // indicator grows by 3, its left and top edges moving out by 1 and its right and bottom edges
    // by 2.
    return place.adjusted(-growth.width() / 2, -growth.height() / 2,
                          growth.width() - growth.width() / 2,
                          growth.height() - growth.height() / 2);
}

} // namespace

void useCaptionFont(QWidget* form)
{
    QFont captionFont = form->font();
    // A pixel size replaces the point size in the copied font; family and weight stay the form's.
    captionFont.setPixelSize(scaledPixelSize(CaptionPixelSize));
    form->setFont(captionFont);
}

QWidget* line(const QString& name, QColor colour, QRect place, QWidget* parent)
{
    auto* result = new QWidget(parent);
    result->setObjectName(name);
    // The height of `place` is ignored.
    result->setGeometry(place.x(), place.y(), place.width(), 1);
    QPalette palette = result->palette();
    palette.setColor(QPalette::Window, colour);
    result->setPalette(palette);
    // A plain child widget paints no background by itself; without this the colour set above would
    // not show.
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
    // The button must exist by now, since the indicator's size is asked of its own style.
    button->setGeometry(placeHoldingIndicator(place, button, QStyle::PM_ExclusiveIndicatorWidth,
                                              QStyle::PM_ExclusiveIndicatorHeight));
    return button;
}

ClickableLabel* optionLabel(const QString& text, const QString& name, QRect place,
                            QAbstractButton* option, QWidget* frame)
{
    auto* label = new ClickableLabel(text, frame);
    label->setObjectName(name);
    label->setGeometry(place);
    // The label itself is read as it shows (plainLabel); the option is named once, by this text.
    option->setAccessibleName(text);
    return label;
}

QPushButton* commandButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // A push button in a QDialog is auto-default from the start and would become the default on
    // getting the focus, so clearing only the default flag below would not keep Enter from
    // pressing it.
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
    // No accessible name of its own: a screen reader then reads the label's text as it is now,
    // also after the text changes.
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
    // The empty name leaves the accessible name for optionLabel to set.
    auto* box = placedControl<QCheckBox>(name, QString(), place, parent);
    box->setGeometry(placeHoldingIndicator(place, box, QStyle::PM_IndicatorWidth,
                                           QStyle::PM_IndicatorHeight));
    return box;
}

QComboBox* dropDownList(const QString& name, const QString& accessibleName, QRect place,
                        QWidget* parent)
{
    auto* box = placedControl<QComboBox>(name, accessibleName, place, parent);
    box->setEditable(false);
    return box;
}

QListWidget* sortedListBox(const QString& name, const QString& accessibleName, QRect place,
                           QWidget* parent)
{
    auto* list = placedControl<QListWidget>(name, accessibleName, place, parent);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Entries move to their sorted position on insertion, so a row number noted earlier may point
    // to another entry later.
    list->setSortingEnabled(true);
    // A view does not take ownership of its delegate; the list as parent deletes it.
    list->setItemDelegate(new ListBoxDelegate(list));
    list->setTextElideMode(Qt::ElideRight);
    return list;
}

DigitsLineEdit* digitsBox(const QString& name, const QString& accessibleName, QRect place,
                          QWidget* parent)
{
    return placedControl<DigitsLineEdit>(name, accessibleName, place, parent);
}

DatePicker* datePicker(const QString& name, const QString& accessibleName, QRect place,
                       QWidget* parent)
{
    return placedControl<DatePicker>(name, accessibleName, place, parent);
}

// Call it for each button of a group. When the selection moves, the button left drops out of the
// Tab order and the newly selected one enters it; a group with nothing selected has no tab stop.
void keepTabStopOnSelectedOption(QRadioButton* option)
{
    const auto follow = [option](bool selected) {
        option->setFocusPolicy(selected ? Qt::StrongFocus : Qt::ClickFocus);
    };
    // toggled reports changes only, so the present state is applied once by hand.
    follow(option->isChecked());
    // With the button as context, the connection ends with it and the captured pointer is not used
    // afterwards.
    QObject::connect(option, &QRadioButton::toggled, option, follow);
}

} // namespace ui::controls

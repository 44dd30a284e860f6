#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ui {

class ClickableLabel;
class DatePicker;
class DigitsLineEdit;

// The kinds of control the dialogs are built from, each named by objectName and given a name for
// screen readers. A control with a place is put at that rectangle (see ui/Twips.h) in its
// container; one without is left to its container's layout.
namespace controls {

// Captions are sized in device-independent pixels, like the places they must fit (about 7.5 point
// on a 96 dpi screen, where the user's text is 9 point); the platform's default size would
// overflow the narrower places. A user's larger text makes them larger in proportion, and the
// places with them (see ui/TextScale.h).
constexpr int CaptionPixelSize = 10;

// Gives `form`, and so every control on it, the captions' size at the user's text size, in the
// form's own font.
void useCaptionFont(QWidget* form);

// One line of an etched separator: a strip one pixel high.
QWidget* line(const QString& name, QColor colour, QRect place, QWidget* parent);

// A frame: option buttons inside one frame form one group.
QGroupBox* frame(const QString& title, const QString& name, QRect place, QWidget* parent);

// An option button drawn without a caption: its text is the label beside it (optionLabel). Its
// place grows about its centre where the style's circle is larger.
QRadioButton* optionButton(const QString& name, QRect place, QWidget* frame);

// The caption of `option` (an option button or a check box drawn without one): a click on it
// selects or toggles the option (the caller connects that), and screen readers call the option
// by it.
ClickableLabel* optionLabel(const QString& text, const QString& name, QRect place,
                            QAbstractButton* option, QWidget* frame);

// Tab stops once per option group, on its selected button, as in a dialog of the platform; the
// arrow keys move the selection within the group.
void keepTabStopOnSelectedOption(QRadioButton* option);

// A check box drawn without a caption: its text is the label beside it (optionLabel). Its place
// grows about its centre where the style's box is larger.
QCheckBox* checkBox(const QString& name, QRect place, QWidget* parent);

// A button that is not a default button, so that Enter does not press it unless the caller makes
// it the default. "&" in the caption marks its access key.
QPushButton* commandButton(const QString& caption, const QString& name, QWidget* parent);
QPushButton* commandButton(const QString& caption, const QString& name, QRect place,
                           QWidget* parent);

// A label showing `text` as it stands, never as markup.
QLabel* plainLabel(const QString& text, const QString& name, QWidget* parent);
QLabel* plainLabel(const QString& text, const QString& name, QRect place, QWidget* parent);

// A drop-down list that takes no typing.
QComboBox* dropDownList(const QString& name, const QString& accessibleName, QRect place,
                        QWidget* parent);

// A list box that keeps its entries sorted (entries made as SortedListItem) and lets the user
// select several: click, Shift+click, Ctrl+click. Its selection shows also without the focus, and
// a long entry is cut short to the list's width (see ListBoxDelegate).
QListWidget* sortedListBox(const QString& name, const QString& accessibleName, QRect place,
                           QWidget* parent);

// A box for ASCII digits only.
DigitsLineEdit* digitsBox(const QString& name, const QString& accessibleName, QRect place,
                          QWidget* parent);

// A date field with a drop-down calendar.
DatePicker* datePicker(const QString& name, const QString& accessibleName, QRect place,
                       QWidget* parent);

} // namespace controls

} // namespace ui

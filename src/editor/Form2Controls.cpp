/*
 * Builds the dialog's widgets at fixed places given in twips, keeps their pointers in m_panels and
 * the members beside it, and chains them for the Tab key. The constructor fixes the order:
 * createControls sets the pointers, setKeyboardOrder walks them, and connectHandlers comes last,
 * so that values set while building reach no handler. Each panel's Frame3 is made before its list,
 * bound and date controls, which are its children and share one area. controlsTagged later
 * searches the tags set here, so a tag's text must agree with those searches.
 */
#include "editor/Form2.h"

#include "ui/ClickableLabel.h"
#include "ui/DatePicker.h"
#include "ui/DigitsLineEdit.h"
#include "ui/FormControls.h"
#include "ui/TextScale.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

// The editor's construction: its controls, their places, captions and tags, and the keyboard
// order. The handlers are in Form2.cpp.

namespace editor {

namespace {

using ui::rectFromTwips;
namespace controls = ui::controls;

// The client area, in twips.
constexpr int ClientWidth = 9375;
// createButtons also measures from this height to place lblMoreAt, so a change moves that label
// along with the window's edge.
constexpr int ClientHeight = 4530;
// The panels' numbers are drawn large and bold: 30 point where the place allows.
constexpr int NumberPixelSize = 40;

const QString SecondConditionText = QStringLiteral(
    "The 2nd condition filters the Sales/Opportunities meeting the first condition.");

// Stores the tag as a dynamic property, which QWidget accepts without declaring it. Since
// controlsTagged matches any part of the text, a stray digit or kind word in a tag would make the
// control answer to a search not meant for it.
void setTag(QWidget* control, const QString& tag)
{
    control->setProperty("Tag", tag);
}

// The tag of a second-panel control that the check box switches ends in "2".
QString panelTag(int slot, const QString& segments)
{
    // For slot 1, "1list" becomes "1list2", which a search for "1list" and one for "2" both find;
    // for slot 0, "0list" stays as it is and the search for "2" passes it by.
    return slot == 0 ? segments : segments + QStringLiteral("2");
}

// Gives `label` the largest font, up to `wanted` pixels, in which its caption fits its place:
// the system's sans font may be wider than the one the places were made for. A slightly narrowed
// font is taken before a smaller one, which would soon be hard to read.
void fitCaption(QLabel* label, int wanted)
{
    // Starting from the label's own font keeps its weight and family. The label must already have
    // its final size, because the fit is measured against it.
    QFont font = label->font();
    // Widths are tried before sizes: with 40 wanted, the order is 40 pixels at 100, 95, 90 and 85
    // percent, then 39 at 100. If nothing fits, the label is left with the last font tried, 2
    // pixels at 85 percent.
    for (int size = wanted; size > 1; --size) {
        for (int stretch : {100, 95, 90, 85}) {
            font.setPixelSize(size);
            font.setStretch(stretch);
            label->setFont(font);
            const QSize needed = label->sizeHint();
            if (needed.width() <= label->width() && needed.height() <= label->height())
                return;
        }
    }
}

} // namespace

// CustomizeWindowHint turns off the default title bar hints, so the bar has just what is listed
// after it: title, system menu and close button, with no help, minimize or maximize button.
Form2::Form2(app::HostTables& tables, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_tables(tables)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Define conditions"));
    controls::useCaptionFont(this);
    // Controls keep their places: the window keeps its size.
    setFixedSize(ui::pixelsFromTwips(ClientWidth), ui::pixelsFromTwips(ClientHeight));

    createControls();
    setKeyboardOrder();
    connectHandlers();
}

void Form2::createControls()
{
    for (int slot = 0; slot < 2; ++slot) {
        QLabel* number = controls::plainLabel(slotDigit(slot + 1) + QStringLiteral("."),
                                              QStringLiteral("Label1_%1").arg(slot),
                                              rectFromTwips(slot == 0 ? 360 : 4920, 360, 735, 615),
                                              this);
        number->setAlignment(Qt::AlignCenter);
        QFont bold = number->font();
        bold.setBold(true);
        number->setFont(bold);
        // Bold has to be set before this call, as bold text is wider and fitCaption measures with
        // the font it finds on the label.
        fitCaption(number, ui::scaledPixelSize(NumberPixelSize));
        m_panels[slot].Label1 = number;
    }
    createFieldFrames();
    for (int slot = 0; slot < 2; ++slot)
        createPanel(slot);
    createButtons();
}

void Form2::createFieldFrames()
{
    // The trailing " :" of both titles is cut off again below by chopped(2), so a title with
    // another ending would lose two characters of its text.
    Frame2 = controls::frame(QStringLiteral("Choose a field for the first condition :"),
                             QStringLiteral("Frame2"), rectFromTwips(1320, 240, 3255, 975), this);
    Frame1 = controls::frame(QStringLiteral("Choose a field for the second condition :"),
                             QStringLiteral("Frame1"), rectFromTwips(5880, 240, 3255, 975), this);
    setTag(Frame1, QStringLiteral("2"));
    Frame1->setEnabled(false);
    // Indexed by slot, which runs against the frames' own numbers: slot 0 is Frame2 and slot 1 is
    // Frame1.
    const std::array<QGroupBox*, 2> frames{Frame2, Frame1};
    for (int slot = 0; slot < 2; ++slot) {
        m_panels[slot].cmbMain = controls::dropDownList(
            QStringLiteral("cmbMain%1").arg(slot), frames[slot]->title().chopped(2),
            rectFromTwips(360, 360, 2295, 315), frames[slot]);
    }
    setTag(m_panels[1].cmbMain, QStringLiteral("2"));
    // Disabled on its own as well as through Frame1. Qt keeps an explicitly disabled child
    // disabled when its parent is enabled again, so both need the tag "2" for one search to find
    // and switch them together.
    m_panels[1].cmbMain->setEnabled(false);
}

void Form2::createPanel(int slot)
{
    Panel& panel = m_panels[slot];
    panel.Frame3 = controls::frame(slot == 0 ? QStringLiteral("Define the first condition :")
                                             : QStringLiteral("Define the second condition :"),
                                   QStringLiteral("Frame3_%1").arg(slot),
                                   rectFromTwips(slot == 0 ? 240 : 4800, 1320, 4335, 2415), this);
    // These helpers take panel.Frame3 as the parent, so it must be set by now; with a null parent
    // the controls would not belong to the dialog.
    createListControls(slot);
    createBoundControls(slot);
    createDateControls(slot);
    panel.lblExplanation = controls::plainLabel(
        slot == 0 ? QString() : SecondConditionText, QStringLiteral("lblExplanation%1").arg(slot),
        rectFromTwips(360, 1800, 3615, 495), panel.Frame3);
    panel.lblExplanation->setWordWrap(true);
    // The first panel's text tells its mode; the second panel's mode is always "Or".
    if (slot == 0)
        showModeText(slot);
    // The first panel's text is tagged with the several-items controls and starts disabled like
    // them. The second panel's text does not depend on the field's kind, so its tag is the bare
    // "2" of the check box.
    panel.lblExplanation->setEnabled(false);
    setTag(panel.lblExplanation, slot == 0 ? QStringLiteral("0listmulti") : QStringLiteral("2"));
    if (slot == 1) {
        setTag(panel.Frame3, QStringLiteral("2"));
        panel.Frame3->setEnabled(false);
    }
}

void Form2::createListControls(int slot)
{
    Panel& panel = m_panels[slot];
    const QString digit = slotDigit(slot);
    QGroupBox* frame = panel.Frame3;
    // As wide as the panel's explanation below, so that the caption for every field fits, the
    // longest ("Select one or more Forecasted Close Dates :") too.
    panel.Label2 = controls::plainLabel(QStringLiteral("Select one or more "),
                                        QStringLiteral("Label2_%1").arg(slot),
                                        rectFromTwips(360, 360, 3615, 255), frame);
    panel.lstMainCriteria = controls::sortedListBox(QStringLiteral("lstMainCriteria%1").arg(slot),
                                                    QStringLiteral("Select one or more"),
                                                    rectFromTwips(360, 600, 3015, 1035), frame);
    // The casts give the braced list a single element type, without which the range-based for
    // could not deduce one from a QLabel and a QListWidget pointer.
    for (QWidget* control : {static_cast<QWidget*>(panel.Label2),
                             static_cast<QWidget*>(panel.lstMainCriteria)}) {
        setTag(control, panelTag(slot, digit + QStringLiteral("list")));
        // The first panel's list is usable from the start, while the second's waits for the second
        // condition to be applied.
        control->setEnabled(slot == 0);
    }

    // The second panel's mode is always "Or": its "And" is there but never shown.
    panel.optOr = controls::optionButton(QStringLiteral("optOr%1").arg(slot),
                                         rectFromTwips(3600, 720, 255, 255), frame);
    panel.lblOr = controls::optionLabel(
        QStringLiteral("Or"), QStringLiteral("lblOr%1").arg(slot),
        slot == 0 ? rectFromTwips(3840, 735, 255, 255) : rectFromTwips(3850, 740, 255, 255),
        panel.optOr, frame);
    panel.optAnd = controls::optionButton(QStringLiteral("optAnd%1").arg(slot),
                                          slot == 0 ? rectFromTwips(3600, 1010, 255, 255)
                                                    : rectFromTwips(3600, 960, 255, 255),
                                          frame);
    panel.lblAnd = controls::optionLabel(
        QStringLiteral("And"), QStringLiteral("lblAnd%1").arg(slot),
        slot == 0 ? rectFromTwips(3850, 1030, 375, 255) : rectFromTwips(3840, 960, 375, 255),
        panel.optAnd, frame);
    // Exactly one mode is preselected, so reading the panel before the user touches the buttons
    // gives "Or".
    panel.optOr->setChecked(true);
    // "0listmulti" contains "0list", so a search for the list kind finds these controls too, while
    // one for "0listmulti" leaves out the list and its caption. The second panel's "1listmulti"
    // has no closing "2", so a search for "2" does not reach its mode controls.
    const QString modeTag = digit + QStringLiteral("listmulti");
    for (QWidget* control : std::initializer_list<QWidget*>{panel.optOr, panel.lblOr,
                                                            panel.optAnd, panel.lblAnd}) {
        control->setEnabled(false);
        // The second panel's optAnd and lblAnd get no tag, so no search by tag can find and show
        // them again; hiding them once here is enough.
        if (slot == 0 || control == panel.optOr || control == panel.lblOr)
            setTag(control, modeTag);
        else
            control->hide();
    }
}

void Form2::createBoundControls(int slot)
{
    Panel& panel = m_panels[slot];
    const QString digit = slotDigit(slot);
    QGroupBox* frame = panel.Frame3;
    panel.lblValue[0] = controls::plainLabel(QStringLiteral("Between :"),
                                             QStringLiteral("lblValue%1").arg(2 * slot),
                                             rectFromTwips(360, 480, 855, 255), frame);
    panel.lblValue[1] = controls::plainLabel(QStringLiteral("And :"),
                                             QStringLiteral("lblValue%1").arg(2 * slot + 1),
                                             rectFromTwips(360, 840, 495, 255), frame);
    // Both kinds of bounds use these captions, so the tag names both: in the second panel it is
    // "1numeric1date2", found by "1numeric", by "1date" and by "2".
    for (QLabel* label : panel.lblValue) {
        setTag(label, panelTag(slot, digit + QStringLiteral("numeric") + digit +
                                         QStringLiteral("date")));
        label->hide();
    }

    panel.txtValueMin = controls::digitsBox(QStringLiteral("txtValueMin%1").arg(slot),
                                            QStringLiteral("Between"),
                                            rectFromTwips(1200, 450, 975, 285), frame);
    // With the maximum left blank, the untouched boxes stand for 0 and up without an upper limit.
    panel.txtValueMin->setText(QStringLiteral("0"));
    panel.txtValueMax = controls::digitsBox(QStringLiteral("txtValueMax%1").arg(slot),
                                            QStringLiteral("And (blank = no max.)"),
                                            rectFromTwips(1200, 840, 975, 285), frame);
    panel.Label3 = controls::plainLabel(QStringLiteral("(blank = no max.)"),
                                        QStringLiteral("Label3_%1").arg(slot),
                                        rectFromTwips(1200, 1200, 1215, 255), frame);
    // Runs after plainLabel has placed the label, whose width of 1215 twips is what limits the
    // caption.
    fitCaption(panel.Label3, ui::scaledPixelSize(controls::CaptionPixelSize));
    const QString numericTag = panelTag(slot, digit + QStringLiteral("numeric"));
    for (QWidget* control :
         std::initializer_list<QWidget*>{panel.txtValueMin, panel.txtValueMax, panel.Label3})
        setTag(control, numericTag);
    panel.txtValueMin->hide();
    panel.txtValueMax->hide();
}

void Form2::createDateControls(int slot)
{
    Panel& panel = m_panels[slot];
    QGroupBox* frame = panel.Frame3;
    // The pickers have the same left and top as txtValueMin and txtValueMax, beside the shared
    // captions, so showing both kinds at once would draw one over the other.
    panel.DTPicker1 = controls::datePicker(QStringLiteral("DTPicker1_%1").arg(slot),
                                           QStringLiteral("Between"),
                                           rectFromTwips(1200, 450, 1335, 295), frame);
    panel.DTPicker2 = controls::datePicker(QStringLiteral("DTPicker2_%1").arg(slot),
                                           QStringLiteral("And"),
                                           rectFromTwips(1200, 840, 1335, 300), frame);
    const QString dateTag = panelTag(slot, slotDigit(slot) + QStringLiteral("date"));
    setTag(panel.DTPicker1, dateTag);
    setTag(panel.DTPicker2, dateTag);
}

void Form2::createButtons()
{
    // The check box has no caption of its own: lbl2ndCondition, a separate label tied to it,
    // carries the text.
    CheckCondition2 = controls::checkBox(QStringLiteral("CheckCondition2"),
                                         rectFromTwips(600, 3840, 255, 255), this);
    lbl2ndCondition = controls::optionLabel(QStringLiteral("Apply a second condition"),
                                            QStringLiteral("lbl2ndCondition"),
                                            rectFromTwips(915, 3870, 2055, 255), CheckCondition2,
                                            this);
    cmdDone = controls::commandButton(QStringLiteral("&Done"), QStringLiteral("cmdDone"),
                                      rectFromTwips(3480, 3960, 1095, 375), this);
    cmdCancel = controls::commandButton(QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"),
                                        rectFromTwips(4800, 3960, 1095, 375), this);
    // Its text sits on the window's bottom edge, as the designed place puts it at the designed
    // size; a place reaching past the edge would cut the text at other sizes.
    QRect moreAtPlace = rectFromTwips(7080, 4320, 2355, 0);
    // The height of 0 above is just a start; this call keeps the top and stretches the label down.
    // QRect counts its bottom row as inside, hence the - 1: a client area 302 pixels high ends at
    // row 301.
    moreAtPlace.setBottom(ui::pixelsFromTwips(ClientHeight) - 1);
    lblMoreAt = controls::plainLabel(QStringLiteral("More at orvalen.example.org"),
                                     QStringLiteral("lblMoreAt"), moreAtPlace, this);
    lblMoreAt->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
}

// First panel, second panel, the check box, Done, Cancel. Within a panel only one kind's
// controls show at a time, and hidden controls take no focus.
void Form2::setKeyboardOrder()
{
    QList<QWidget*> order;
    for (int slot = 0; slot < 2; ++slot) {
        const Panel& panel = m_panels[slot];
        order << panel.cmbMain << panel.lstMainCriteria << panel.optOr << panel.optAnd
              << panel.txtValueMin << panel.txtValueMax << panel.DTPicker1 << panel.DTPicker2;
    }
    order << CheckCondition2 << cmdDone << cmdCancel;
    // setTabOrder places its second widget right after its first, so the pairs must be linked from
    // front to back. The 8 controls of each panel and the 3 below make 19 widgets and 18 links.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (int slot = 0; slot < 2; ++slot) {
        controls::keepTabStopOnSelectedOption(m_panels[slot].optOr);
        controls::keepTabStopOnSelectedOption(m_panels[slot].optAnd);
    }
}

} // namespace editor

#include "editor/Form2.h"

#include "app/Clock.h"
#include "app/ConditionSettings.h"
#include "app/HostObjects.h"
#include "conditions/ConditionSet.h"
#include "conditions/FieldLists.h"
#include "editor/LocalDateTimes.h"
#include "host/Fields.h"
#include "ui/BusyCursor.h"
#include "ui/ClickableLabel.h"
#include "ui/DatePicker.h"
#include "ui/DigitsLineEdit.h"
#include "ui/FaultReport.h"
#include "ui/FormControls.h"
#include "ui/MessageBoxes.h"
#include "ui/SortedListItem.h"
#include "ui/Twips.h"
#include "ui/WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalBlocker>

namespace editor {

namespace {

using ui::ClickableLabel;
using ui::rectFromTwips;
namespace controls = ui::controls;

// The client area, in twips.
constexpr int ClientWidth = 9375;
constexpr int ClientHeight = 4530;
// Captions in device-independent pixels, as the main dialog has them.
constexpr int CaptionPixelSize = 10;
// The panels' numbers are drawn large and bold: 30 point where the place allows.
constexpr int NumberPixelSize = 40;

const QString AnyItemText = QStringLiteral(
    "Contacts with Sales/Opportunities for AT LEAST ONE of the selected items will be included.");
const QString AllItemsText = QStringLiteral(
    "Contacts with Sales/Opportunities for ALL of the selected items will be included.");
const QString SecondConditionText = QStringLiteral(
    "The 2nd condition filters the Sales/Opportunities meeting the first condition.");

QString slotDigit(int slot)
{
    return QString::number(slot);
}

QString tagOf(const QWidget* control)
{
    return control->property("Tag").toString();
}

void setTag(QWidget* control, const QString& tag)
{
    control->setProperty("Tag", tag);
}

// The tag of a second-panel control that the check box switches ends in "2".
QString panelTag(int slot, const QString& segments)
{
    return slot == 0 ? segments : segments + QStringLiteral("2");
}

// Gives `label` the largest font, up to `wanted` pixels, in which its caption fits its place:
// the system's sans font may be wider than the one the places were made for. A slightly narrowed
// font is taken before a smaller one, which would soon be hard to read.
void fitCaption(QLabel* label, int wanted)
{
    QFont font = label->font();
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

Form2::Form2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Define conditions"));
    QFont captionFont = font();
    captionFont.setPixelSize(CaptionPixelSize);
    setFont(captionFont);
    // Controls keep their places: the window keeps its size.
    setFixedSize(ui::pixelsFromTwips(ClientWidth), ui::pixelsFromTwips(ClientHeight));

    createControls();
    setKeyboardOrder();
    connectHandlers();
}

Form2::~Form2() = default;

void Form2::showModal(QWidget* parent)
{
    Form2 editor(parent);
    editor.Form_Load();
    editor.exec();
}

void Form2::createControls()
{
    for (int slot = 0; slot < 2; ++slot) {
        Label1[slot] = controls::plainLabel(slotDigit(slot + 1) + QStringLiteral("."),
                                            QStringLiteral("Label1_%1").arg(slot),
                                            rectFromTwips(slot == 0 ? 360 : 4920, 360, 735, 615),
                                            this);
        Label1[slot]->setAlignment(Qt::AlignCenter);
        QFont number = Label1[slot]->font();
        number.setBold(true);
        Label1[slot]->setFont(number);
        fitCaption(Label1[slot], NumberPixelSize);
    }
    createFieldFrames();
    for (int slot = 0; slot < 2; ++slot)
        createPanel(slot);
    createButtons();
}

void Form2::createFieldFrames()
{
    Frame2 = controls::frame(QStringLiteral("Choose a field for the first condition :"),
                             QStringLiteral("Frame2"), rectFromTwips(1320, 240, 3255, 975), this);
    Frame1 = controls::frame(QStringLiteral("Choose a field for the second condition :"),
                             QStringLiteral("Frame1"), rectFromTwips(5880, 240, 3255, 975), this);
    setTag(Frame1, QStringLiteral("2"));
    Frame1->setEnabled(false);
    const std::array<QGroupBox*, 2> frames{Frame2, Frame1};
    for (int slot = 0; slot < 2; ++slot) {
        cmbMain[slot] = controls::dropDownList(
            QStringLiteral("cmbMain%1").arg(slot), frames[slot]->title().chopped(2),
            rectFromTwips(360, 360, 2295, 315), frames[slot]);
    }
    setTag(cmbMain[1], QStringLiteral("2"));
    cmbMain[1]->setEnabled(false);
}

void Form2::createPanel(int slot)
{
    Frame3[slot] = controls::frame(slot == 0 ? QStringLiteral("Define the first condition :")
                                             : QStringLiteral("Define the second condition :"),
                                   QStringLiteral("Frame3_%1").arg(slot),
                                   rectFromTwips(slot == 0 ? 240 : 4800, 1320, 4335, 2415), this);
    createListControls(slot);
    createBoundControls(slot);
    createDateControls(slot);
    lblExplanation[slot] = controls::plainLabel(
        slot == 0 ? AnyItemText : SecondConditionText, QStringLiteral("lblExplanation%1").arg(slot),
        rectFromTwips(360, 1800, 3615, 495), Frame3[slot]);
    lblExplanation[slot]->setWordWrap(true);
    lblExplanation[slot]->setEnabled(false);
    setTag(lblExplanation[slot], slot == 0 ? QStringLiteral("0listmulti") : QStringLiteral("2"));
    if (slot == 1) {
        setTag(Frame3[slot], QStringLiteral("2"));
        Frame3[slot]->setEnabled(false);
    }
}

void Form2::createListControls(int slot)
{
    const QString digit = slotDigit(slot);
    QGroupBox* panel = Frame3[slot];
    Label2[slot] = controls::plainLabel(QStringLiteral("Select one or more "),
                                        QStringLiteral("Label2_%1").arg(slot),
                                        rectFromTwips(360, 360, 2415, 255), panel);
    lstMainCriteria[slot] = controls::sortedListBox(QStringLiteral("lstMainCriteria%1").arg(slot),
                                                    QStringLiteral("Select one or more"),
                                                    rectFromTwips(360, 600, 3015, 1035), panel);
    for (QWidget* control : {static_cast<QWidget*>(Label2[slot]),
                             static_cast<QWidget*>(lstMainCriteria[slot])}) {
        setTag(control, panelTag(slot, digit + QStringLiteral("list")));
        control->setEnabled(slot == 0);
    }

    // The second panel's mode is always "Or": its "And" is there but never shown.
    optOr[slot] = controls::optionButton(QStringLiteral("optOr%1").arg(slot),
                                         rectFromTwips(3600, 720, 255, 255), panel);
    lblOr[slot] = controls::optionLabel(
        QStringLiteral("Or"), QStringLiteral("lblOr%1").arg(slot),
        slot == 0 ? rectFromTwips(3840, 735, 255, 255) : rectFromTwips(3850, 740, 255, 255),
        optOr[slot], panel);
    optAnd[slot] = controls::optionButton(QStringLiteral("optAnd%1").arg(slot),
                                          slot == 0 ? rectFromTwips(3600, 1010, 255, 255)
                                                    : rectFromTwips(3600, 960, 255, 255),
                                          panel);
    lblAnd[slot] = controls::optionLabel(
        QStringLiteral("And"), QStringLiteral("lblAnd%1").arg(slot),
        slot == 0 ? rectFromTwips(3850, 1030, 375, 255) : rectFromTwips(3840, 960, 375, 255),
        optAnd[slot], panel);
    optOr[slot]->setChecked(true);
    const QString modeTag = digit + QStringLiteral("listmulti");
    for (QWidget* control : std::initializer_list<QWidget*>{optOr[slot], lblOr[slot],
                                                            optAnd[slot], lblAnd[slot]}) {
        control->setEnabled(false);
        if (slot == 0 || control == optOr[slot] || control == lblOr[slot])
            setTag(control, modeTag);
        else
            control->hide();
    }
}

void Form2::createBoundControls(int slot)
{
    const QString digit = slotDigit(slot);
    QGroupBox* panel = Frame3[slot];
    lblValue[2 * slot] = controls::plainLabel(QStringLiteral("Between :"),
                                              QStringLiteral("lblValue%1").arg(2 * slot),
                                              rectFromTwips(360, 480, 855, 255), panel);
    lblValue[2 * slot + 1] = controls::plainLabel(QStringLiteral("And :"),
                                                  QStringLiteral("lblValue%1").arg(2 * slot + 1),
                                                  rectFromTwips(360, 840, 495, 255), panel);
    for (int i : {2 * slot, 2 * slot + 1}) {
        setTag(lblValue[i], panelTag(slot, digit + QStringLiteral("numeric") + digit +
                                               QStringLiteral("date")));
        lblValue[i]->hide();
    }

    txtValueMin[slot] = controls::digitsBox(QStringLiteral("txtValueMin%1").arg(slot),
                                            QStringLiteral("Between"),
                                            rectFromTwips(1200, 450, 975, 285), panel);
    txtValueMin[slot]->setText(QStringLiteral("0"));
    txtValueMax[slot] = controls::digitsBox(QStringLiteral("txtValueMax%1").arg(slot),
                                            QStringLiteral("And (blank = no max.)"),
                                            rectFromTwips(1200, 840, 975, 285), panel);
    Label3[slot] = controls::plainLabel(QStringLiteral("(blank = no max.)"),
                                        QStringLiteral("Label3_%1").arg(slot),
                                        rectFromTwips(1200, 1200, 1215, 255), panel);
    fitCaption(Label3[slot], CaptionPixelSize);
    const QString numericTag = panelTag(slot, digit + QStringLiteral("numeric"));
    for (QWidget* control :
         std::initializer_list<QWidget*>{txtValueMin[slot], txtValueMax[slot], Label3[slot]})
        setTag(control, numericTag);
    txtValueMin[slot]->hide();
    txtValueMax[slot]->hide();
}

void Form2::createDateControls(int slot)
{
    QGroupBox* panel = Frame3[slot];
    DTPicker1[slot] = controls::datePicker(QStringLiteral("DTPicker1_%1").arg(slot),
                                           QStringLiteral("Between"),
                                           rectFromTwips(1200, 450, 1335, 295), panel);
    DTPicker2[slot] = controls::datePicker(QStringLiteral("DTPicker2_%1").arg(slot),
                                           QStringLiteral("And"),
                                           rectFromTwips(1200, 840, 1335, 300), panel);
    const QString dateTag = panelTag(slot, slotDigit(slot) + QStringLiteral("date"));
    setTag(DTPicker1[slot], dateTag);
    setTag(DTPicker2[slot], dateTag);
}

void Form2::createButtons()
{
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
    lblMoreAt = controls::plainLabel(QStringLiteral("More at orvalen.example.org"),
                                     QStringLiteral("lblMoreAt"),
                                     rectFromTwips(7080, 4320, 2355, 255), this);
}

// First panel, second panel, the check box, Done, Cancel. Within a panel only one kind's
// controls show at a time, and hidden controls take no focus.
void Form2::setKeyboardOrder()
{
    QList<QWidget*> order;
    for (int slot = 0; slot < 2; ++slot) {
        order << cmbMain[slot] << lstMainCriteria[slot] << optOr[slot] << optAnd[slot]
              << txtValueMin[slot] << txtValueMax[slot] << DTPicker1[slot] << DTPicker2[slot];
    }
    order << CheckCondition2 << cmdDone << cmdCancel;
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (int slot = 0; slot < 2; ++slot) {
        controls::keepTabStopOnSelectedOption(optOr[slot]);
        controls::keepTabStopOnSelectedOption(optAnd[slot]);
    }
}

void Form2::connectHandlers()
{
    using ui::guarded;
    for (int slot = 0; slot < 2; ++slot) {
        // The user's pick; where the editor's code selects an entry it runs the handler itself.
        connect(cmbMain[slot], &QComboBox::activated, this,
                guarded([this, slot](int) { cmbMain_Click(slot); }));
        connect(lstMainCriteria[slot], &QListWidget::itemSelectionChanged, this,
                guarded([this, slot] { lstMainCriteria_Click(slot); }));
        // A click on an option runs its handler also when the option was chosen already.
        connect(optOr[slot], &QRadioButton::clicked, this,
                guarded([this, slot](bool) { optOr_Click(slot); }));
        connect(optAnd[slot], &QRadioButton::clicked, this,
                guarded([this, slot](bool) { optAnd_Click(slot); }));
        connect(lblOr[slot], &ClickableLabel::clicked, this,
                guarded([this, slot] { lblOr_Click(slot); }));
        connect(lblAnd[slot], &ClickableLabel::clicked, this,
                guarded([this, slot] { lblAnd_Click(slot); }));
    }
    // Every change of the box's value, the user's and the code's, runs the handler.
    connect(CheckCondition2, &QCheckBox::toggled, this,
            guarded([this](bool) { CheckCondition2_Click(); }));
    connect(lbl2ndCondition, &ClickableLabel::clicked, this,
            guarded([this] { lbl2ndCondition_Click(); }));
    connect(cmdDone, &QPushButton::clicked, this, guarded([this](bool) { cmdDone_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, guarded([this](bool) { cmdCancel_Click(); }));
}

QList<QWidget*> Form2::controlsTagged(const QString& part) const
{
    QList<QWidget*> result;
    for (QWidget* control : findChildren<QWidget*>()) {
        if (tagOf(control).contains(part))
            result << control;
    }
    return result;
}

void Form2::ShowControlsFor(const QString& kind, std::int16_t slot)
{
    const QString digit = slotDigit(slot);
    for (QWidget* control : findChildren<QWidget*>()) {
        const QString tag = tagOf(control);
        if (tag.isEmpty() || tag == QStringLiteral("2"))
            continue;
        if (tag.contains(digit))
            control->hide();
        if (tag.contains(digit + kind))
            control->show();
        if (tag.contains(digit + QStringLiteral("listmulti")))
            control->setEnabled(false);
    }
}

void Form2::CheckCondition2_Click()
{
    const bool checked = CheckCondition2->isChecked();
    for (QWidget* control : controlsTagged(QStringLiteral("2")))
        control->setEnabled(checked);
    if (!booRestoring)
        cmbMain[checked ? 1 : 0]->setFocus();
}

void Form2::lbl2ndCondition_Click()
{
    // Changing the value runs the check box's handler.
    CheckCondition2->setChecked(!CheckCondition2->isChecked());
}

void Form2::lblOr_Click(int slot)
{
    optOr[slot]->setChecked(true);
    optOr_Click(slot);
}

void Form2::lblAnd_Click(int slot)
{
    optAnd[slot]->setChecked(true);
    optAnd_Click(slot);
}

void Form2::optOr_Click(int slot)
{
    showModeText(slot);
}

void Form2::optAnd_Click(int slot)
{
    showModeText(slot);
}

void Form2::showModeText(int slot)
{
    lblExplanation[slot]->setText(optOr[slot]->isChecked() ? AnyItemText : AllItemsText);
}

// The mode counts only when two or more entries are selected; disabling keeps the chosen mode.
void Form2::lstMainCriteria_Click(int slot)
{
    const bool several = lstMainCriteria[slot]->selectedItems().size() >= 2;
    for (QWidget* control : controlsTagged(slotDigit(slot) + QStringLiteral("listmulti")))
        control->setEnabled(several);
}

// The field choice: the heading, the panel's content for the field, and its layout.
void Form2::cmbMain_Click(int slot)
{
    const QString field = cmbMain[slot]->currentText();
    Label2[slot]->setText(QStringLiteral("Select one or more ") + field + QStringLiteral(" :"));
    lstMainCriteria[slot]->setAccessibleName(QStringLiteral("Select one or more ") + field);
    const auto index = conditions::conditionFieldIndex(field.toStdString());
    if (!index)
        return;
    // The field's position in the box: products, types, competitors, sales stages, dates.
    switch (*index) {
    case 0:
        FillFromDropDownList(host::scope::Products, slot);
        break;
    case 1:
        FillFromDropDownList(host::scope::Types, slot);
        break;
    case 2:
        FillFromDropDownList(host::scope::Competitors, slot);
        break;
    case 3:
        FillSalesStages(slot);
        break;
    case 4:
        setDefaultDates(slot);
        break;
    default:
        // The bound boxes keep whatever they hold.
        break;
    }
    switch (conditions::ConditionFields[*index].kind) {
    case conditions::FieldKind::List:
        ShowControlsFor(QStringLiteral("list"), static_cast<std::int16_t>(slot));
        break;
    case conditions::FieldKind::Date:
        ShowControlsFor(QStringLiteral("date"), static_cast<std::int16_t>(slot));
        break;
    case conditions::FieldKind::Numeric:
        ShowControlsFor(QStringLiteral("numeric"), static_cast<std::int16_t>(slot));
        break;
    }
}

void Form2::FillFromDropDownList(std::int16_t scope, int slot)
{
    const ui::BusyCursor busy;
    auto& lists = app::held(app::hostObjects().objListTable);
    fillList(slot, conditions::dropDownListEntries(lists, scope));
}

void Form2::FillSalesStages(int slot)
{
    const ui::BusyCursor busy;
    auto& objects = app::hostObjects();
    objects.objSales = app::held(objects.objDB).sales();
    fillList(slot, conditions::salesStageEntries(*objects.objSales));
}

// The list starts afresh, with nothing selected; emptying it is no change of the user's.
void Form2::fillList(int slot, const std::vector<std::string>& entries)
{
    QListWidget* list = lstMainCriteria[slot];
    {
        const QSignalBlocker quiet(list);
        list->clear();
    }
    // Sorted once, after the last entry: sorting at every insertion costs more.
    list->setSortingEnabled(false);
    for (const auto& entry : entries)
        list->addItem(new ui::SortedListItem(QString::fromStdString(entry)));
    list->sortItems();
    list->setSortingEnabled(true);
}

void Form2::setDefaultDates(int slot)
{
    const auto range = conditions::defaultCloseDateRange(toLocalDateTime(app::Clock::now()));
    DTPicker1[slot]->setDateTime(toQDateTime(range.from));
    DTPicker2[slot]->setDateTime(toQDateTime(range.to));
}

// Selecting an entry by code runs the field choice, as the user's pick would; also when the box
// shows that entry already.
void Form2::selectField(int slot, int index)
{
    {
        const QSignalBlocker quiet(cmbMain[slot]);
        cmbMain[slot]->setCurrentIndex(index);
    }
    cmbMain_Click(slot);
}

void Form2::Form_Load()
{
    auto& record = conditions::conditionSet();
    for (int slot = 0; slot < 2; ++slot) {
        {
            // Adding the first entry would select it: nothing is selected until the load says.
            const QSignalBlocker quiet(cmbMain[slot]);
            for (const auto& field : conditions::ConditionFields) {
                cmbMain[slot]->addItem(
                    QString::fromUtf8(field.name.data(), qsizetype(field.name.size())));
            }
            cmbMain[slot]->setCurrentIndex(-1);
        }
        if (!record.strCondField[slot].empty()) {
            RestoreCondition(slot);
        } else {
            // The field of the last run, or the first field when it names none exactly.
            const int saved = cmbMain[slot]->findText(
                QString::fromStdString(app::ConditionSettings::readFieldName(slot)));
            selectField(slot, std::max(saved, 0));
        }
    }
    if (!CheckCondition2->isChecked()) {
        for (QWidget* control : controlsTagged(QStringLiteral("2")))
            control->setEnabled(false);
    }
    ui::centreOnScreen(this);
}

void Form2::RestoreCondition(int slot)
{
    const conditions::ConditionPanel stored =
        conditions::storedCondition(conditions::conditionSet(), static_cast<std::size_t>(slot));
    booRestoring = true;
    // A change of the value runs the check box's handler, which moves no focus now.
    CheckCondition2->setChecked(conditions::conditionSet().intApplySecond != 0);
    selectField(slot, cmbMain[slot]->findText(QString::fromStdString(stored.field)));
    const auto index = conditions::conditionFieldIndex(stored.field);
    if (!index)
        return;
    switch (conditions::ConditionFields[*index].kind) {
    case conditions::FieldKind::List:
        restoreSelection(slot, stored.selectedItems);
        // The mode handler shows the chosen mode's text, in either panel.
        if (stored.matchAny)
            optOr[slot]->setChecked(true);
        else
            optAnd[slot]->setChecked(true);
        showModeText(slot);
        break;
    case conditions::FieldKind::Date:
        DTPicker1[slot]->setDateTime(toQDateTime(stored.dateFrom));
        DTPicker2[slot]->setDateTime(toQDateTime(stored.dateTo));
        break;
    case conditions::FieldKind::Numeric:
        txtValueMin[slot]->setText(QString::fromStdString(stored.minimum));
        txtValueMax[slot]->setText(QString::fromStdString(stored.maximum));
        break;
    }
}

// Selects every entry whose text is one of `items`, exactly; an item that the list no longer
// holds is passed over. Each selection runs the list's handler.
void Form2::restoreSelection(int slot, const std::vector<std::string>& items)
{
    QSet<QString> wanted;
    for (const auto& item : items)
        wanted.insert(QString::fromStdString(item));
    QListWidget* list = lstMainCriteria[slot];
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* entry = list->item(row);
        if (wanted.contains(entry->text()))
            entry->setSelected(true);
    }
}

void Form2::cmdDone_Click()
{
    const auto problem =
        conditions::checkConditions(panelContents(0), secondConditionApplies() == 1,
                                    panelContents(1));
    if (problem) {
        ui::MessageBoxes::show({QString::fromStdString(problem->text),
                                 QString::fromStdString(problem->title), QMessageBox::NoIcon,
                                 QMessageBox::Ok});
        return;
    }
    StoreCondition(0);
    if (secondConditionApplies() == 1)
        StoreCondition(1);
    accept();
}

void Form2::cmdCancel_Click()
{
    reject();
}

void Form2::StoreCondition(int slot)
{
    conditions::storeCondition(conditions::conditionSet(), static_cast<std::size_t>(slot),
                               panelContents(slot), secondConditionApplies());
}

std::int16_t Form2::secondConditionApplies() const
{
    return CheckCondition2->isChecked() ? 1 : 0;
}

conditions::ConditionPanel Form2::panelContents(int slot) const
{
    conditions::ConditionPanel panel;
    panel.field = cmbMain[slot]->currentText().toStdString();
    const QListWidget* list = lstMainCriteria[slot];
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isSelected())
            panel.selectedItems.push_back(list->item(row)->text().toStdString());
    }
    panel.matchAny = optOr[slot]->isChecked();
    panel.dateFrom = toLocalDateTime(DTPicker1[slot]->dateTime());
    panel.dateTo = toLocalDateTime(DTPicker2[slot]->dateTime());
    panel.minimum = txtValueMin[slot]->text().toStdString();
    panel.maximum = txtValueMax[slot]->text().toStdString();
    return panel;
}

} // namespace editor

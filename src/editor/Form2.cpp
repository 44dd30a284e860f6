#include "editor/Form2.h"

#include "app/Clock.h"
#include "app/ConditionSettings.h"
#include "conditions/ConditionSet.h"
#include "conditions/FieldLists.h"
#include "editor/LocalDateTimes.h"
#include "ui/RunProgress.h"
#include "ui/BusyCursor.h"
#include "ui/ClickableLabel.h"
#include "ui/DatePicker.h"
#include "ui/DigitsLineEdit.h"
#include "ui/FaultReport.h"
#include "ui/MessageBoxes.h"
#include "ui/SortedListItem.h"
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

const QString AnyItemText = QStringLiteral(
    "Contacts with Sales/Opportunities for AT LEAST ONE of the selected items will be included.");
const QString AllItemsText = QStringLiteral(
    "Contacts with Sales/Opportunities for ALL of the selected items will be included.");

} // namespace

Form2::~Form2() = default;

void Form2::showModal(app::HostTables& tables, QWidget* parent)
{
    Form2 editor(tables, parent);
    editor.Form_Load();
    editor.exec();
}

QString Form2::slotDigit(int slot)
{
    return QString::number(slot);
}

QString Form2::tagOf(const QWidget* control)
{
    return control->property("Tag").toString();
}

void Form2::connectHandlers()
{
    using ui::guarded;
    for (int slot = 0; slot < 2; ++slot) {
        // The user's pick; where the editor's code selects an entry it runs the handler itself.
        connect(m_panels[slot].cmbMain, &QComboBox::activated, this,
                guarded([this, slot](int) { cmbMain_Click(slot); }));
        connect(m_panels[slot].lstMainCriteria, &QListWidget::itemSelectionChanged, this,
                guarded([this, slot] { lstMainCriteria_Click(slot); }));
        // A click on an option runs its handler also when the option was chosen already.
        connect(m_panels[slot].optOr, &QRadioButton::clicked, this,
                guarded([this, slot](bool) { optOr_Click(slot); }));
        connect(m_panels[slot].optAnd, &QRadioButton::clicked, this,
                guarded([this, slot](bool) { optAnd_Click(slot); }));
        connect(m_panels[slot].lblOr, &ClickableLabel::clicked, this,
                guarded([this, slot] { lblOr_Click(slot); }));
        connect(m_panels[slot].lblAnd, &ClickableLabel::clicked, this,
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
        m_panels[checked ? 1 : 0].cmbMain->setFocus();
}

void Form2::lbl2ndCondition_Click()
{
    // Changing the value runs the check box's handler.
    CheckCondition2->setChecked(!CheckCondition2->isChecked());
}

void Form2::lblOr_Click(int slot)
{
    m_panels[slot].optOr->setChecked(true);
    optOr_Click(slot);
}

void Form2::lblAnd_Click(int slot)
{
    m_panels[slot].optAnd->setChecked(true);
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
    Panel& panel = m_panels[slot];
    panel.lblExplanation->setText(panel.optOr->isChecked() ? AnyItemText : AllItemsText);
}

// The mode counts only when two or more entries are selected; disabling keeps the chosen mode.
void Form2::lstMainCriteria_Click(int slot)
{
    const bool several = m_panels[slot].lstMainCriteria->selectedItems().size() >= 2;
    for (QWidget* control : controlsTagged(slotDigit(slot) + QStringLiteral("listmulti")))
        control->setEnabled(several);
}

// The field choice: the heading, the panel's content for the field, and its layout.
void Form2::cmbMain_Click(int slot)
{
    Panel& panel = m_panels[slot];
    const QString field = panel.cmbMain->currentText();
    panel.Label2->setText(QStringLiteral("Select one or more ") + field + QStringLiteral(" :"));
    panel.lstMainCriteria->setAccessibleName(QStringLiteral("Select one or more ") + field);
    const auto chosen = conditions::conditionField(field.toStdString());
    if (!chosen)
        return;
    const auto panelSlot = static_cast<std::int16_t>(slot);
    switch (chosen->kind) {
    case conditions::FieldKind::List:
        if (chosen->listScope) {
            FillFromDropDownList(*chosen->listScope, slot);
        } else if (!FillSalesStages(slot)) {
            // Stopped: no field is chosen, and the panel shows none of the kinds' controls.
            const QSignalBlocker quiet(panel.cmbMain);
            panel.cmbMain->setCurrentIndex(-1);
            ShowControlsFor(QStringLiteral("none"), panelSlot);
            break;
        }
        ShowControlsFor(QStringLiteral("list"), panelSlot);
        break;
    case conditions::FieldKind::Date:
        setDefaultDates(slot);
        ShowControlsFor(QStringLiteral("date"), panelSlot);
        break;
    case conditions::FieldKind::Numeric:
        // The bound boxes keep whatever they hold.
        ShowControlsFor(QStringLiteral("numeric"), panelSlot);
        break;
    }
}

void Form2::FillFromDropDownList(std::int16_t scope, int slot)
{
    auto read = m_dropDownLists.find(scope);
    if (read == m_dropDownLists.end()) {
        const ui::BusyCursor busy;
        read = m_dropDownLists
                   .emplace(scope, conditions::dropDownListEntries(m_tables.dropDownLists(), scope))
                   .first;
    }
    fillList(slot, read->second);
}

bool Form2::FillSalesStages(int slot)
{
    if (!m_salesStages) {
        const ui::BusyCursor busy;
        ui::RunProgress progress(this, m_progressDelay);
        host::Table& sales = m_tables.salesTable();
        try {
            m_salesStages = conditions::salesStageEntries(sales, progress);
        } catch (const conditions::RunStopped&) {
            return false;
        }
    }
    fillList(slot, *m_salesStages);
    return true;
}

// The list starts afresh, with nothing selected; emptying it is no change of the user's.
void Form2::fillList(int slot, const std::vector<std::string>& entries)
{
    QListWidget* list = m_panels[slot].lstMainCriteria;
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
    Panel& panel = m_panels[slot];
    const auto range = conditions::defaultCloseDateRange(toLocalDateTime(app::Clock::now()));
    panel.DTPicker1->setDateTime(toQDateTime(range.from));
    panel.DTPicker2->setDateTime(toQDateTime(range.to));
}

// Selecting an entry by code runs the field choice, as the user's pick would; also when the box
// shows that entry already.
void Form2::selectField(int slot, int index)
{
    Panel& panel = m_panels[slot];
    {
        const QSignalBlocker quiet(panel.cmbMain);
        panel.cmbMain->setCurrentIndex(index);
    }
    cmbMain_Click(slot);
}

void Form2::Form_Load()
{
    auto& record = conditions::conditionSet();
    for (int slot = 0; slot < 2; ++slot) {
        {
            // Adding the first entry would select it: nothing is selected until the load says.
            const QSignalBlocker quiet(m_panels[slot].cmbMain);
            for (const auto& field : conditions::ConditionFields) {
                m_panels[slot].cmbMain->addItem(
                    QString::fromUtf8(field.name.data(), qsizetype(field.name.size())));
            }
            m_panels[slot].cmbMain->setCurrentIndex(-1);
        }
        if (!record.strCondField[slot].empty()) {
            RestoreCondition(slot);
        } else {
            // The field of the last run, or the first field when it names none exactly.
            const int saved = m_panels[slot].cmbMain->findText(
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
    Panel& panel = m_panels[slot];
    const conditions::ConditionPanel stored =
        conditions::storedCondition(conditions::conditionSet(), static_cast<std::size_t>(slot));
    booRestoring = true;
    // A change of the value runs the check box's handler, which moves no focus now.
    CheckCondition2->setChecked(conditions::conditionSet().secondConditionApplies());
    selectField(slot, panel.cmbMain->findText(QString::fromStdString(stored.field)));
    const auto field = conditions::conditionField(stored.field);
    if (!field)
        return;
    switch (field->kind) {
    case conditions::FieldKind::List:
        restoreSelection(slot, stored.selectedItems);
        // The mode handler shows the chosen mode's text, in either panel.
        if (stored.matchAny)
            panel.optOr->setChecked(true);
        else
            panel.optAnd->setChecked(true);
        showModeText(slot);
        break;
    case conditions::FieldKind::Date:
        panel.DTPicker1->setDateTime(toQDateTime(stored.dateFrom));
        panel.DTPicker2->setDateTime(toQDateTime(stored.dateTo));
        break;
    case conditions::FieldKind::Numeric:
        panel.txtValueMin->setText(QString::fromStdString(stored.minimum));
        panel.txtValueMax->setText(QString::fromStdString(stored.maximum));
        break;
    }
}

// Selects every entry whose text is one of `items`, exactly; an item that the list no longer
// holds is passed over. Each selection runs the list's handler. The list shows the first of them
// at its top, and the keyboard goes on from it.
void Form2::restoreSelection(int slot, const std::vector<std::string>& items)
{
    QSet<QString> wanted;
    for (const auto& item : items)
        wanted.insert(QString::fromStdString(item));
    QListWidget* list = m_panels[slot].lstMainCriteria;
    QListWidgetItem* first = nullptr;
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* entry = list->item(row);
        if (!wanted.contains(entry->text()))
            continue;
        entry->setSelected(true);
        if (first == nullptr)
            first = entry;
    }
    if (first != nullptr) {
        list->setCurrentItem(first, QItemSelectionModel::NoUpdate);
        list->scrollToItem(first, QAbstractItemView::PositionAtTop);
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
    const Panel& controls = m_panels[slot];
    conditions::ConditionPanel panel;
    panel.field = controls.cmbMain->currentText().toStdString();
    const QListWidget* list = controls.lstMainCriteria;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isSelected())
            panel.selectedItems.push_back(list->item(row)->text().toStdString());
    }
    panel.matchAny = controls.optOr->isChecked();
    panel.dateFrom = toLocalDateTime(controls.DTPicker1->dateTime());
    panel.dateTo = toLocalDateTime(controls.DTPicker2->dateTime());
    panel.minimum = controls.txtValueMin->text().toStdString();
    panel.maximum = controls.txtValueMax->text().toStdString();
    return panel;
}

} // namespace editor

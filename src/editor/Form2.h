#pragma once

#include "conditions/ConditionPanel.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace ui {
class ClickableLabel;
class DatePicker;
class DigitsLineEdit;
} // namespace ui

namespace editor {

// The condition editor "Define conditions": two panels side by side, one for each condition,
// each with a field box and the controls of the chosen field's kind (a list, two dates or two
// bounds); a check box applies the second condition. Done checks the conditions and stores them
// in the program's condition record; Cancel, Esc and the close box leave it as it was.
//
// The controls that show, hide and enable together carry a "Tag" property naming the panel and
// the field kinds they belong to ("0list", "1numeric1date2", ...); one routine lays a panel out
// by it. A change that the editor's own code makes to a control runs that control's handler at
// once, as the user's change would; the handlers nest.
class Form2 : public QDialog {
    Q_OBJECT

public:
    explicit Form2(QWidget* parent = nullptr);
    ~Form2() override;

    // Opens the editor modally over `parent` and returns once it has closed. Each opening
    // builds a new editor, so that it starts from its design state.
    static void showModal(QWidget* parent);

    // Fills both field boxes, puts back the conditions stored earlier in this run, or
    // preselects the fields of the last run, and centres the window. Runs before it shows.
    void Form_Load();

    // Shows the controls of `kind` ("list", "date" or "numeric") in the panel of `slot` and
    // hides the panel's others; the several-items controls start disabled.
    void ShowControlsFor(const QString& kind, std::int16_t slot);

private:
    void createControls();
    void createFieldFrames();
    void createPanel(int slot);
    void createListControls(int slot);
    void createBoundControls(int slot);
    void createDateControls(int slot);
    void createButtons();
    void setKeyboardOrder();
    void connectHandlers();

    void CheckCondition2_Click();
    void lbl2ndCondition_Click();
    void lblOr_Click(int slot);
    void lblAnd_Click(int slot);
    void optOr_Click(int slot);
    void optAnd_Click(int slot);
    void lstMainCriteria_Click(int slot);
    void cmbMain_Click(int slot);
    void cmdDone_Click();
    void cmdCancel_Click();

    void FillFromDropDownList(std::int16_t scope, int slot);
    void FillSalesStages(int slot);
    void fillList(int slot, const std::vector<std::string>& entries);
    void setDefaultDates(int slot);
    void selectField(int slot, int index);
    void showModeText(int slot);
    void RestoreCondition(int slot);
    void restoreSelection(int slot, const std::vector<std::string>& items);
    void StoreCondition(int slot);
    conditions::ConditionPanel panelContents(int slot) const;
    std::int16_t secondConditionApplies() const;
    // Every control whose tag contains `part`.
    QList<QWidget*> controlsTagged(const QString& part) const;

    std::array<QLabel*, 2> Label1{};
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QComboBox*, 2> cmbMain{};
    std::array<QGroupBox*, 2> Frame3{};
    QCheckBox* CheckCondition2 = nullptr;
    ui::ClickableLabel* lbl2ndCondition = nullptr;
    QPushButton* cmdDone = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblMoreAt = nullptr;

    std::array<QLabel*, 2> Label2{};
    std::array<QListWidget*, 2> lstMainCriteria{};
    std::array<QRadioButton*, 2> optOr{};
    std::array<ui::ClickableLabel*, 2> lblOr{};
    std::array<QRadioButton*, 2> optAnd{};
    std::array<ui::ClickableLabel*, 2> lblAnd{};
    // "Between :" and "And :": 0 and 1 in the first panel, 2 and 3 in the second.
    std::array<QLabel*, 4> lblValue{};
    std::array<ui::DigitsLineEdit*, 2> txtValueMin{};
    std::array<ui::DigitsLineEdit*, 2> txtValueMax{};
    std::array<QLabel*, 2> Label3{};
    std::array<ui::DatePicker*, 2> DTPicker1{};
    std::array<ui::DatePicker*, 2> DTPicker2{};
    std::array<QLabel*, 2> lblExplanation{};

    // True from the first restore on: the check box then moves no focus.
    bool booRestoring = false;
};

} // namespace editor

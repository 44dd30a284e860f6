#pragma once

#include "app/HostTables.h"
#include "conditions/ConditionPanel.h"

#include <QDialog>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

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
    // The editor reads its lists from `tables`: the drop-down lists and the sales table's stages.
    explicit Form2(app::HostTables& tables, QWidget* parent = nullptr);
    ~Form2() override;

    // Opens the editor modally over `parent` and returns once it has closed. Each opening
    // builds a new editor, so that it starts from its design state.
    static void showModal(app::HostTables& tables, QWidget* parent);

    // Fills both field boxes, puts back the conditions stored earlier in this run, or
    // preselects the fields of the last run, and centres the window. Runs before it shows.
    void Form_Load();

    // Shows the controls of `kind` ("list", "date" or "numeric") in the panel of `slot` and
    // hides the panel's others; the several-items controls start disabled.
    void ShowControlsFor(const QString& kind, std::int16_t slot);

    // How long a reading of the sales stages goes before it shows its progress, with Stop (a
    // second unless a test says otherwise).
    void setProgressDelay(std::chrono::milliseconds delay) { m_progressDelay = delay; }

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
    // False when the user stopped the reading of the stages: the list is left as it was.
    bool FillSalesStages(int slot);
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
    static QString tagOf(const QWidget* control);
    // The panel's digit in the tags: "0" or "1".
    static QString slotDigit(int slot);

    // The controls of one condition, named as the form names them (the control of index 0 is the
    // first panel's, of index 1 the second's).
    struct Panel {
        QLabel* Label1 = nullptr; // the condition's number
        QComboBox* cmbMain = nullptr;
        QGroupBox* Frame3 = nullptr;
        QLabel* Label2 = nullptr;
        QListWidget* lstMainCriteria = nullptr;
        QRadioButton* optOr = nullptr;
        ui::ClickableLabel* lblOr = nullptr;
        QRadioButton* optAnd = nullptr;
        ui::ClickableLabel* lblAnd = nullptr;
        // "Between :" and "And :", lblValue 0 and 1 in the first panel, 2 and 3 in the second.
        std::array<QLabel*, 2> lblValue{};
        ui::DigitsLineEdit* txtValueMin = nullptr;
        ui::DigitsLineEdit* txtValueMax = nullptr;
        QLabel* Label3 = nullptr;
        ui::DatePicker* DTPicker1 = nullptr;
        ui::DatePicker* DTPicker2 = nullptr;
        QLabel* lblExplanation = nullptr;
    };
    std::array<Panel, 2> m_panels{};

    // The field boxes' frames: Frame2 holds the first condition's, Frame1 the second's.
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* CheckCondition2 = nullptr;
    ui::ClickableLabel* lbl2ndCondition = nullptr;
    QPushButton* cmdDone = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblMoreAt = nullptr;

    // Where the lists come from.
    app::HostTables& m_tables;

    // True from the first restore on: the check box then moves no focus.
    bool booRestoring = false;

    // The lists read from the host, each once while the editor is open, however often and in
    // whichever panel its field is chosen: the drop-down lists by scope, and the sales stages.
    std::map<std::int16_t, std::vector<std::string>> m_dropDownLists;
    std::optional<std::vector<std::string>> m_salesStages;
    std::chrono::milliseconds m_progressDelay = std::chrono::seconds(1);
};

} // namespace editor

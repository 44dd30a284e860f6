#pragma once

#include "app/LookupRun.h"
#include "conditions/ConditionSet.h"
#include "conditions/IdString.h"
#include "conditions/LookupOutcome.h"
#include "conditions/RunMonitor.h"
#include "conditions/LookupMode.h"
#include "ui/BusyCursor.h"

#include <QMainWindow>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

namespace ui {
class ClickableLabel;
}

namespace lookup {

// The main dialog "Sales/Opportunities Lookup": the user picks the type of lookup and what happens
// to the host's current lookup; OK builds the lookup, has the host show it and ends the program.
// Find collects the same lookup without showing it and tells what OK would do; an OK that follows
// an unchanged Find shows what Find collected without reading the host again. Every way out (OK,
// Cancel, Esc, the close box) releases the host objects and ends the program: the dialog serves
// for one lookup.
class Form1 : public QMainWindow {
    Q_OBJECT

public:
    // Opens the condition editor modally and returns once it has closed.
    using ConditionsEditor = std::function<void(QWidget* parent)>;

    // `run` is the lookup, as the host sees it, from the start-up's attach to the release; the
    // start-up made it and keeps it for as long as the program runs.
    explicit Form1(app::LookupRun& run, QWidget* parent = nullptr);
    ~Form1() override;

    // The load: attaches to the host's database, has the host save its current lookup, closes
    // the splash and shows the dialog. Needs objApp, which the start-up has created.
    void Form_Load();
    // What the load runs to close the splash, once the host is attached (the start-up shows the
    // splash, so it says how it goes).
    void setSplashCloser(std::function<void()> closeSplash);

    // Releases the host objects in groups; a group runs only when its flag is exactly 1: the
    // application's objects, the database's objects, and the end (unloading the form, which
    // stores the settings and ends the program).
    void ReleaseHostObjects(std::int16_t& intReleaseApp, std::int16_t& intReleaseDatabase,
                            std::int16_t& intEndProgram);

    // The chosen option under "For the current lookup :".
    conditions::LookupMode GetLookupMode() const;

    // How long a run reads the host before its progress dialog shows (tests shorten it).
    void setProgressDelay(std::chrono::milliseconds delay);

    // What Conditions... opens: the start-up hands in the condition editor. Without one it opens
    // nothing, so the conditions stay as they are. Tests put in their own.
    void setConditionsEditor(ConditionsEditor editor);
    // Runs after the condition editor has closed, by Done or by Cancel: OK and "Save Conditions
    // As..." become usable once the first condition has a field.
    void conditionsEditorClosed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createTypeFrame();
    void createModeFrame();
    void createMenu();
    void setKeyboardOrder();
    void connectHandlers();

    void Form_Unload();
    void cmdCancel_Click();
    void optHave_Click(int index);
    void Label1_Click(int index);
    void Label4_Click(int index);
    void cmdConditions_Click();
    void cmdFind_Click();
    void cmdOK_Click();
    void mnuAbout_Click();
    void mnuOpenConditions_Click();
    void mnuSaveConditions_Click();
    void mnuRecentConditions_Click(int index);
    void showRecentConditionsFiles();
    void conditionsOpened();

    // What decides the lookup's outcome: the type, the mode and, for the conditions type, the
    // conditions.
    struct LookupChoice {
        bool allContacts = true;
        conditions::LookupMode mode = conditions::LookupMode::Replace;
        conditions::ConditionSet conditions;
        friend bool operator==(const LookupChoice&, const LookupChoice&) = default;
    };
    LookupChoice currentChoice() const;
    // OK and Find are usable together.
    void enableRun(bool enabled);
    // After any change of the type, the mode or the conditions: what Find collected no longer
    // holds when the choice differs from Find's.
    void choiceChanged();
    void showFindText(const QString& text);

    std::optional<conditions::LookupOutcome> collectTheLookup();
    void ShowLookup(conditions::IdString& contactIds);
    void ReportNoRecords();
    // The run ends without a view: the host's database changed under it.
    void reportHostLeftAsItWas(app::LookupRun::ShowResult result);

    std::array<QWidget*, 2> Line1{};
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 2> optHave{};
    std::array<ui::ClickableLabel*, 2> Label1{};
    QPushButton* cmdConditions = nullptr;
    QGroupBox* Frame4 = nullptr;
    std::array<QRadioButton*, 4> optLookup{};
    std::array<ui::ClickableLabel*, 4> Label4{};
    QPushButton* cmdFind = nullptr;
    // What Find found and what OK would do with it.
    QLabel* lblFindResult = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblMoreAt = nullptr;
    QMenu* mnuConditions = nullptr;
    QAction* mnuOpenConditions = nullptr;
    QAction* mnuSaveConditions = nullptr;
    // The conditions files last opened or saved, newest first; hidden while there are fewer.
    QAction* mnuRecentSeparator = nullptr;
    std::array<QAction*, 8> mnuRecentConditions{};
    QMenu* mnuHelp = nullptr;
    QAction* mnuAbout = nullptr;

    ConditionsEditor m_conditionsEditor;
    std::function<void()> m_closeSplash;
    // The start-up's run: the dialog's host objects, and the tables the Conditions menu reads.
    app::LookupRun& m_run;
    // Up while the run reads and drives the host.
    std::optional<ui::BusyCursor> m_busyCursor;
    std::chrono::milliseconds m_progressDelay{1000};
    bool m_runInProgress = false;

    // 1 once ReleaseHostObjects has begun the end, so that the unload does not release again.
    std::int16_t intObjectsReleased = 0;
    // The contacts the run found; a stopped run empties it for the next OK.
    conditions::IdString strContactIDs;
    // What the last Find collected, for the choice it was made with, until that choice changes.
    struct FoundLookup {
        LookupChoice choice;
        conditions::LookupOutcome outcome;
    };
    std::optional<FoundLookup> m_found;
};

} // namespace lookup

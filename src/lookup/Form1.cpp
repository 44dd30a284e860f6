#include "lookup/Form1.h"

#include "app/ConditionSettings.h"
#include "app/HostObjects.h"
#include "app/ProgramName.h"
#include "app/SavedLookupFile.h"
#include "conditions/ConditionSet.h"
#include "host/Fault.h"
#include "lookup/ConditionsFileActions.h"
#include "lookup/FindResultText.h"
#include "lookup/RecentConditionsFiles.h"
#include "ui/RunProgress.h"
#include "lookup/dlgAbout.h"
#include "ui/ClickableLabel.h"
#include "ui/FaultReport.h"
#include "ui/FormControls.h"
#include "ui/MessageBoxes.h"
#include "ui/ProgramEnd.h"
#include "ui/Twips.h"
#include "ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShortcut>

namespace lookup {

namespace {

using conditions::LookupMode;
using ui::ClickableLabel;
using ui::pixelsFromTwips;
using ui::rectFromTwips;
namespace controls = ui::controls;

// The client area, in twips.
constexpr int ClientWidth = 3885;
// Four options under "For the current lookup :", a row apart: the frame and what lies below it
// are one row lower than with three.
constexpr int ModeRow = 360;
// The line that tells what Find found lies between the mode frame and the buttons, four lines of
// text high (the longest, of Add with seven-digit figures): what lies below it is that much lower.
constexpr int FindRow = 780;
constexpr int ClientHeight = 4665 + ModeRow + FindRow;
// The etched separator's lines run past the client area's right edge.
constexpr int SeparatorLength = 5685;

} // namespace

Form1::Form1(app::LookupRun& run, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_conditionsEditor([](QWidget*) {})
    , m_run(run)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Sales/Opportunities Lookup"));
    controls::useCaptionFont(this);

    createControls();
    createMenu();
    setKeyboardOrder();
    // Tab stops once per option group, on its selected button, as in a dialog of the platform;
    // the arrow keys move the selection within the group.
    for (auto* option : optHave)
        controls::keepTabStopOnSelectedOption(option);
    for (auto* option : optLookup)
        controls::keepTabStopOnSelectedOption(option);
    connectHandlers();
    // The window keeps the size of its client area and menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

Form1::~Form1() = default;

void Form1::createControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(pixelsFromTwips(ClientWidth), pixelsFromTwips(ClientHeight));
    setCentralWidget(client);

    // The etched separator along the top, under the menu bar.
    Line1[0] = controls::line(QStringLiteral("Line1_0"), QColor(128, 128, 128),
                              rectFromTwips(0, 0, SeparatorLength, 0), client);
    Line1[1] = controls::line(QStringLiteral("Line1_1"), Qt::white,
                              rectFromTwips(0, 10, SeparatorLength, 0), client);

    createTypeFrame();
    createModeFrame();

    lblFindResult = controls::plainLabel(QString(), QStringLiteral("lblFindResult"),
                                         rectFromTwips(240, 3840 + ModeRow, 3375, 735), client);
    lblFindResult->setWordWrap(true);
    lblFindResult->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    constexpr int ButtonTop = 3960 + ModeRow + FindRow;
    // I, as Alt+C is Cancel's and Alt+N the Conditions menu's.
    cmdFind = controls::commandButton(QStringLiteral("F&ind"), QStringLiteral("cmdFind"),
                                      rectFromTwips(120, ButtonTop, 1095, 375), client);
    cmdOK = controls::commandButton(QStringLiteral("&OK"), QStringLiteral("cmdOK"),
                                    rectFromTwips(1320, ButtonTop, 1095, 375), client);
    cmdCancel = controls::commandButton(QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"),
                                        rectFromTwips(2520, ButtonTop, 1095, 375), client);

    lblMoreAt = controls::plainLabel(QStringLiteral("More at orvalen.example.org"),
                                     QStringLiteral("lblMoreAt"),
                                     rectFromTwips(1560, 4440 + ModeRow + FindRow, 2355, 255),
                                     client);
}

void Form1::createTypeFrame()
{
    Frame1 =
        controls::frame(QStringLiteral("Define the type of lookup :"), QStringLiteral("Frame1"),
                        rectFromTwips(240, 240, 3375, 1815), centralWidget());
    optHave[0] =
        controls::optionButton(QStringLiteral("optHave0"), rectFromTwips(120, 360, 255, 255), Frame1);
    Label1[0] = controls::optionLabel(QStringLiteral("Contacts with Sales/Opportunities"),
                                      QStringLiteral("Label1_0"), rectFromTwips(480, 375, 2775, 240),
                                      optHave[0], Frame1);
    optHave[1] =
        controls::optionButton(QStringLiteral("optHave1"), rectFromTwips(120, 720, 255, 255), Frame1);
    Label1[1] = controls::optionLabel(
        QStringLiteral("Contacts with Sales/Opportunities that meet certain conditions"),
        QStringLiteral("Label1_1"), rectFromTwips(480, 750, 2655, 405), optHave[1], Frame1);
    Label1[1]->setWordWrap(true);
    cmdConditions =
        controls::commandButton(QStringLiteral("Conditions..."), QStringLiteral("cmdConditions"),
                                rectFromTwips(1800, 1320, 1215, 255), Frame1);

    optHave[0]->setChecked(true);
    cmdConditions->setEnabled(false);
}

void Form1::createModeFrame()
{
    Frame4 = controls::frame(QStringLiteral("For the current lookup :"), QStringLiteral("Frame4"),
                             rectFromTwips(840, 2280, 2175, 1420 + ModeRow), centralWidget());
    const struct {
        const char* caption;
        QRect option;
        QRect label;
    } places[] = {
        {"Replace lookup", rectFromTwips(240, 300, 255, 315), rectFromTwips(540, 345, 1335, 255)},
        {"Add to lookup", rectFromTwips(240, 660, 255, 255), rectFromTwips(540, 690, 1335, 255)},
        {"Narrow lookup", rectFromTwips(240, 1020, 255, 255), rectFromTwips(540, 1020, 1335, 255)},
        // A longer caption: its label reaches as far as the frame leaves room for.
        {"Remove from lookup", rectFromTwips(240, 1020 + ModeRow, 255, 255),
         rectFromTwips(540, 1020 + ModeRow, 1575, 255)},
    };
    for (int i = 0; i < int(optLookup.size()); ++i) {
        optLookup[i] =
            controls::optionButton(QStringLiteral("optLookup%1").arg(i), places[i].option, Frame4);
        Label4[i] = controls::optionLabel(QString::fromLatin1(places[i].caption),
                                          QStringLiteral("Label4_%1").arg(i), places[i].label,
                                          optLookup[i], Frame4);
    }
    optLookup[0]->setChecked(true);
}

void Form1::createMenu()
{
    // N, as Alt+C is Cancel's.
    mnuConditions = menuBar()->addMenu(QStringLiteral("Co&nditions"));
    mnuConditions->setObjectName(QStringLiteral("mnuConditions"));
    mnuOpenConditions = mnuConditions->addAction(QStringLiteral("&Open Conditions..."));
    mnuOpenConditions->setObjectName(QStringLiteral("mnuOpenConditions"));
    mnuSaveConditions = mnuConditions->addAction(QStringLiteral("&Save Conditions As..."));
    mnuSaveConditions->setObjectName(QStringLiteral("mnuSaveConditions"));
    // Nothing to save until the editor's Done or an opened file has stored conditions.
    mnuSaveConditions->setEnabled(false);
    mnuRecentSeparator = mnuConditions->addSeparator();
    static_assert(std::tuple_size_v<decltype(mnuRecentConditions)>
                      == std::size_t(RecentConditionsFiles::MostKept),
                  "an entry for each recent file");
    for (std::size_t i = 0; i < mnuRecentConditions.size(); ++i) {
        mnuRecentConditions[i] = mnuConditions->addAction(QString());
        mnuRecentConditions[i]->setObjectName(QStringLiteral("mnuRecentConditions%1").arg(i));
    }
    // The whole path of a recent file, where its entry shows only the name.
    mnuConditions->setToolTipsVisible(true);
    mnuHelp = menuBar()->addMenu(QStringLiteral("Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuAbout = mnuHelp->addAction(QStringLiteral("About"));
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
    menuBar()->setAccessibleName(QStringLiteral("Menu"));
}

void Form1::setKeyboardOrder()
{
    QWidget* const order[] = {optHave[0],   optHave[1],   cmdConditions, optLookup[0],
                              optLookup[1], optLookup[2], optLookup[3],  cmdFind,
                              cmdOK,        cmdCancel};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

// Each control's signal to its handler, every one through the guard that hands a fault to the
// fault report; Esc to Cancel.
void Form1::connectHandlers()
{
    using ui::guarded;
    for (int i = 0; i < 2; ++i) {
        // The rule runs when a button becomes selected, by a click on it or on its label, not
        // when the selected one is clicked again.
        connect(optHave[i], &QRadioButton::toggled, this, guarded([this, i](bool selected) {
                    if (selected)
                        optHave_Click(i);
                }));
        connect(Label1[i], &ClickableLabel::clicked, this, guarded([this, i] { Label1_Click(i); }));
    }
    for (int i = 0; i < int(Label4.size()); ++i) {
        connect(Label4[i], &ClickableLabel::clicked, this, guarded([this, i] { Label4_Click(i); }));
        connect(optLookup[i], &QRadioButton::toggled, this, guarded([this](bool selected) {
                    if (selected)
                        choiceChanged();
                }));
    }
    connect(cmdConditions, &QPushButton::clicked, this,
            guarded([this](bool) { cmdConditions_Click(); }));
    connect(cmdFind, &QPushButton::clicked, this, guarded([this](bool) { cmdFind_Click(); }));
    connect(cmdOK, &QPushButton::clicked, this, guarded([this](bool) { cmdOK_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, guarded([this](bool) { cmdCancel_Click(); }));
    connect(mnuAbout, &QAction::triggered, this, guarded([this](bool) { mnuAbout_Click(); }));
    connect(mnuOpenConditions, &QAction::triggered, this,
            guarded([this](bool) { mnuOpenConditions_Click(); }));
    connect(mnuSaveConditions, &QAction::triggered, this,
            guarded([this](bool) { mnuSaveConditions_Click(); }));
    for (int i = 0; i < int(mnuRecentConditions.size()); ++i) {
        connect(mnuRecentConditions[i], &QAction::triggered, this,
                guarded([this, i](bool) { mnuRecentConditions_Click(i); }));
    }

    // Esc presses Cancel, as a dialog's cancel button.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, guarded([this] { cmdCancel->click(); }));
}

void Form1::Form_Load()
{
    // The path is taken once, here, where the host writes the file (taking it makes the folder).
    // The run reuses it, so that Replace, which never needs the file, touches no file or folder.
    m_run.load([] { return app::hostPath(app::SavedLookupFile::path()); });
    showRecentConditionsFiles();
    if (m_closeSplash)
        m_closeSplash();

    adjustSize();
    // Centred as the user sees it: the whole window, title bar included.
    ui::centreOnScreen(this);
    show();
}

void Form1::closeEvent(QCloseEvent* event)
{
    // While a run reads the host its progress dialog is the one to close: the run must not end
    // under its own feet.
    if (m_runInProgress) {
        event->ignore();
        return;
    }
    // The unload never refuses: the window goes, whatever the unload meets.
    event->accept();
    // The guard runs nothing once the program has ended: a close that reaches the hidden window
    // after the end (the close box's own unload has released the host objects already) unloads
    // nothing a second time.
    ui::guarded([this] { Form_Unload(); })();
}

void Form1::Form_Unload()
{
    if (intObjectsReleased == 0) {
        std::int16_t releaseApp = 1;
        std::int16_t releaseDatabase = 1;
        std::int16_t endProgram = 0;
        ReleaseHostObjects(releaseApp, releaseDatabase, endProgram);
    }
    app::ConditionSettings::storeFieldNames(conditions::conditionSet());
    ui::ProgramEnd::end(0);
}

void Form1::ReleaseHostObjects(std::int16_t& intReleaseApp, std::int16_t& intReleaseDatabase,
                               std::int16_t& intEndProgram)
{
    if (intReleaseApp == 1)
        m_run.releaseApplication();
    if (intReleaseDatabase == 1)
        m_run.releaseDatabase();
    if (intEndProgram == 1) {
        intObjectsReleased = 1;
        // Unloading runs the unload, which stores the settings and ends the program.
        close();
        if (!ui::ProgramEnd::ended())
            ui::ProgramEnd::end(0);
    }
}

void Form1::cmdCancel_Click()
{
    std::int16_t releaseApp = 1;
    std::int16_t releaseDatabase = 1;
    std::int16_t endProgram = 1;
    ReleaseHostObjects(releaseApp, releaseDatabase, endProgram);
}

// Looks only at the first button: whichever was clicked, the state follows from it.
void Form1::optHave_Click(int /*index*/)
{
    const bool allContacts = optHave[0]->isChecked();
    cmdConditions->setEnabled(!allContacts);
    enableRun(allContacts);
    choiceChanged();
}

// Selecting the button by code runs its rule (through toggled) exactly as a click on it would.
void Form1::Label1_Click(int index)
{
    optHave[index]->setChecked(true);
}

void Form1::Label4_Click(int index)
{
    optLookup[index]->setChecked(true);
}

void Form1::setSplashCloser(std::function<void()> closeSplash)
{
    m_closeSplash = std::move(closeSplash);
}

void Form1::setConditionsEditor(ConditionsEditor editor)
{
    m_conditionsEditor = std::move(editor);
}

void Form1::cmdConditions_Click()
{
    m_conditionsEditor(this);
    // A fault while the editor was open has ended the program, which left the editor's loop:
    // nothing of the dialog runs after the end.
    if (ui::ProgramEnd::ended())
        return;
    conditionsEditorClosed();
}

void Form1::conditionsEditorClosed()
{
    const bool stored = !conditions::conditionSet().strCondField[0].empty();
    if (stored)
        enableRun(true);
    mnuSaveConditions->setEnabled(stored);
    choiceChanged();
}

// The file's conditions as if the editor's Done had stored them: the conditions option chosen,
// OK usable, and the editor showing them when it opens.
void Form1::mnuOpenConditions_Click()
{
    const bool opened = ConditionsFileActions::open(this, m_run.dropDownLists());
    showRecentConditionsFiles();
    if (opened)
        conditionsOpened();
}

void Form1::conditionsOpened()
{
    Label1_Click(1);
    conditionsEditorClosed();
}

void Form1::mnuSaveConditions_Click()
{
    ConditionsFileActions::save(this);
    showRecentConditionsFiles();
}

// As "Open Conditions..." with the file already chosen; a file that has gone is taken off the
// list.
void Form1::mnuRecentConditions_Click(int index)
{
    const QStringList files = RecentConditionsFiles::files();
    if (index >= files.size())
        return;
    const bool opened = ConditionsFileActions::openRecent(m_run.dropDownLists(), files[index]);
    showRecentConditionsFiles();
    if (opened)
        conditionsOpened();
}

void Form1::showRecentConditionsFiles()
{
    const QStringList files = RecentConditionsFiles::files();
    mnuRecentSeparator->setVisible(!files.isEmpty());
    for (std::size_t i = 0; i < mnuRecentConditions.size(); ++i) {
        QAction* entry = mnuRecentConditions[i];
        const bool listed = qsizetype(i) < files.size();
        entry->setVisible(listed);
        entry->setText(listed ? RecentConditionsFiles::menuText(files, qsizetype(i)) : QString());
        entry->setToolTip(listed ? QDir::toNativeSeparators(files[qsizetype(i)]) : QString());
    }
}

void Form1::mnuAbout_Click()
{
    dlgAbout box(this);
    box.exec();
}

LookupMode Form1::GetLookupMode() const
{
    if (optLookup[0]->isChecked())
        return LookupMode::Replace;
    if (optLookup[1]->isChecked())
        return LookupMode::Add;
    if (optLookup[2]->isChecked())
        return LookupMode::Narrow;
    return LookupMode::Remove;
}

void Form1::enableRun(bool enabled)
{
    cmdOK->setEnabled(enabled);
    cmdFind->setEnabled(enabled);
}

Form1::LookupChoice Form1::currentChoice() const
{
    LookupChoice choice;
    choice.allContacts = optHave[0]->isChecked();
    choice.mode = GetLookupMode();
    // The conditions count only for the lookup that tests them.
    if (!choice.allContacts)
        choice.conditions = conditions::conditionSet();
    return choice;
}

void Form1::choiceChanged()
{
    if (!m_found || m_found->choice == currentChoice())
        return;
    m_found.reset();
    showFindText(changedSinceFindText());
}

void Form1::showFindText(const QString& text)
{
    // A screen reader reads the label's text as it changes (see ui::controls::plainLabel).
    lblFindResult->setText(text);
}

// Collects the lookup as OK would, up to the show, and tells what OK would do; the host is left as
// it was. A stopped Find leaves the dialog as it was, what an earlier Find said included, and so
// does a fault after which the host still has its database open.
void Form1::cmdFind_Click()
{
    m_busyCursor.emplace();
    const auto normalCursorAfterwards = qScopeGuard([this] { m_busyCursor.reset(); });
    std::optional<conditions::LookupOutcome> outcome;
    try {
        outcome = collectTheLookup();
    } catch (const host::Fault& fault) {
        // Find has changed nothing in the host: while the host still has its database open the
        // user may try again, else the fault ends the program as it ends OK's run.
        m_run.releaseSalesTable();
        if (!m_run.hostHasDatabaseOpen())
            throw;
        m_busyCursor.reset();
        ui::reportFaultAndGoOn(fault);
        return;
    }
    if (!outcome)
        return;
    // Nothing but the show is left to do, and the show needs no sales table.
    m_run.releaseSalesTable();
    // Taken after the run, which may have completed the conditions with their default bounds.
    m_found = FoundLookup{currentChoice(), std::move(*outcome)};
    showFindText(findResultText(m_found->outcome));
}

// The run: it builds the lookup, has the host show it and ends the program. After a Find whose
// choice has not changed since, what Find collected is shown without reading the host again; the
// show's own checks hold for it as for a fresh one. It comes back to the dialog only when the
// user stops it while it reads the host; the dialog is then as it was.
void Form1::cmdOK_Click()
{
    // Busy from the first host call of the run to the last, the view's included; whatever shows
    // next (the no-records box, a fault's report) shows with the normal cursor.
    m_busyCursor.emplace();
    const auto normalCursorAfterwards = qScopeGuard([this] { m_busyCursor.reset(); });
    if (m_found && m_found->choice == currentChoice()) {
        strContactIDs = std::move(m_found->outcome.contactIds);
        m_found.reset();
    } else {
        std::optional<conditions::LookupOutcome> outcome = collectTheLookup();
        if (!outcome)
            return;
        strContactIDs = std::move(outcome->contactIds);
    }
    ShowLookup(strContactIDs);
}

// Everything the run reads from the host, up to the contacts the host is to show: nothing when
// the user stopped it. A stopped run leaves nothing behind, so that OK can start afresh.
std::optional<conditions::LookupOutcome> Form1::collectTheLookup()
{
    m_runInProgress = true;
    const auto runOver = qScopeGuard([this] { m_runInProgress = false; });
    ui::RunProgress progress(this, m_progressDelay);
    try {
        const LookupMode mode = GetLookupMode();
        if (optHave[0]->isChecked())
            return m_run.collectAllContacts(mode, progress);
        return m_run.collectContactsMeeting(conditions::conditionSet(), mode, progress);
    } catch (const conditions::RunStopped&) {
        strContactIDs = {};
        m_run.releaseSalesTable();
        return std::nullopt;
    }
}

void Form1::setProgressDelay(std::chrono::milliseconds delay)
{
    m_progressDelay = delay;
}

void Form1::ShowLookup(conditions::IdString& contactIds)
{
    if (contactIds.empty()) {
        ReportNoRecords();
        return;
    }
    if (const auto shown = m_run.show(contactIds); shown != app::LookupRun::ShowResult::Shown) {
        reportHostLeftAsItWas(shown);
        return;
    }
    std::int16_t releaseApp = 1;
    std::int16_t releaseDatabase = 1;
    std::int16_t endProgram = 1;
    ReleaseHostObjects(releaseApp, releaseDatabase, endProgram);
}

// Told as a start without an open database is: the user opens the database and starts again.
void Form1::reportHostLeftAsItWas(app::LookupRun::ShowResult result)
{
    hide();
    m_busyCursor.reset();
    ui::MessageBoxes::show({QString::fromStdString(app::LookupRun::leftAsItWasText(result)),
                            app::programName(), QMessageBox::NoIcon, QMessageBox::Ok});
    std::int16_t releaseApp = 1;
    std::int16_t releaseDatabase = 1;
    std::int16_t endProgram = 1;
    ReleaseHostObjects(releaseApp, releaseDatabase, endProgram);
}

void Form1::ReportNoRecords()
{
    hide();
    // The box waits for the user, who is to see the normal cursor over it.
    m_busyCursor.reset();
    ui::MessageBoxes::show(
        {QStringLiteral("No records were found that match the specified criteria."),
         app::programName(), QMessageBox::Information, QMessageBox::Ok});
    std::int16_t releaseApp = 1;
    std::int16_t releaseDatabase = 1;
    std::int16_t endProgram = 1;
    ReleaseHostObjects(releaseApp, releaseDatabase, endProgram);
}

} // namespace lookup

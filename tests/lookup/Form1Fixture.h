#pragma once

#include "ProgramRecorder.h"
#include "TestHost.h"

#include "app/LookupRun.h"
#include "host/DatabaseContent.h"
#include "host/RecordingHost.h"
#include "host/cmhost/SessionState.h"
#include "lookup/Form1.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBoxes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// Contacts P, Q, R and S (see SampleContent.h) in this table order; sales records of P, Q, P and
// R (S has none) unless the table is to be empty.
host::DatabaseContent fourContacts(bool withSales = true);

QString settingsValue(const QString& key);
void storeSettings(const QString& cond0, const QString& cond1);

// "busy" while the platform's busy cursor is up, "normal" while no cursor overrides the
// windows' own, otherwise "other".
QString cursorState();

// The calls of a run without the lines of the sales-table scan.
host::CallLog withoutSalesScan(const host::CallLog& calls);
// How every way out releases the host objects when no view was made.
extern const host::CallLog ReleaseAndEnd;
// What the show of `lookupText` calls, the release and the end included: the stand-in host checks
// that it still has the run's database open as part of the command, so nothing is asked before it.
host::CallLog showAndEnd(const std::string& lookupText);

// The main dialog against a real stand-in host in a temporary folder, with every way out and
// every message box recorded instead of shown. init() and cleanup() run around each test.
class Form1Fixture {
public:
    void init();
    void cleanup();

    // A running host with the database open and `currentLookup` as its lookup (all contacts when
    // nothing is given); the program attached to it as the start-up does, keeping its saved
    // lookup in the host's folder; the dialog loaded. `beforeLoad` runs just before the load.
    void start(const host::DatabaseContent& content, const std::optional<Ids>& currentLookup,
               const std::function<void()>& beforeLoad = {});

    lookup::Form1& form() const { return *m_form; }
    template <typename Widget = QWidget>
    Widget* control(const QString& name) const
    {
        auto* widget = m_form->findChild<Widget*>(name);
        if (widget == nullptr)
            throw std::runtime_error("no control " + name.toStdString());
        return widget;
    }

    void click(const QString& name) const;
    void activate() const;
    // Steps of option sequences: a control's name to click, or the condition editor closing with
    // a first condition stored ("editorDone") or cancelled ("editorCancel").
    void perform(const QString& step);

    cmhost::SessionState hostState() const;
    // The host itself, for a test that changes it as its user would.
    TestHost& host() { return *m_host; }
    // Where the program keeps its saved lookup: a folder in the host's, not made until the load.
    // Asking makes nothing, so a test may take the folder away or put something in its place.
    QString savedLookupFolder() const;
    QString savedLookupPath() const;
    host::CallLog calls() const { return m_recording->calls(); }
    // Runs at every host call from now on, before the call reaches the host (see
    // host::RecordingHost): a fault it throws is the call's.
    void setCallCheck(host::RecordingHost::CallCheck check) { m_callCheck = std::move(check); }
    void clearCalls() { m_recording->clear(); }
    // The cursor at the host calls that a run's progress depends on, from the load on: the lookup's
    // save, the sales table, the calls that show the view and the database's close. Each is
    // "Member: state", for example "CreateLookup: busy", in the order of the calls.
    const QStringList& cursorAtCalls() const { return m_cursorAtCalls; }
    const QList<ui::MessageBoxRequest>& boxes() const { return m_program->boxes(); }
    const QList<bool>& formVisibleAtBox() const { return m_formVisibleAtBox; }
    // cursorState() at each box.
    const QStringList& cursorAtBox() const { return m_cursorAtBox; }
    const QList<int>& ends() const { return m_program->ends(); }

    // The file dialogs from now on answer `path` (empty: the user cancels) instead of showing;
    // fileDialogs() holds what each was asked.
    void answerFileDialogs(const QString& path);
    const QList<ui::FileDialogRequest>& fileDialogs() const { return m_fileDialogs; }

    // Host objects released, the program ended once with status 0, the dialog gone, the cursor
    // back.
    void verifyReleasedAndEnded() const;

private:
    std::optional<TestHost> m_host;
    std::optional<ProgramRecorder> m_program;
    std::optional<app::LookupRun> m_run;
    std::unique_ptr<lookup::Form1> m_form;
    std::shared_ptr<host::RecordingHost> m_recording;
    QStringList m_cursorAtCalls;
    QList<bool> m_formVisibleAtBox;
    QStringList m_cursorAtBox;
    QList<ui::FileDialogRequest> m_fileDialogs;
    bool m_editorStoresCondition = false;
    host::RecordingHost::CallCheck m_callCheck;
};

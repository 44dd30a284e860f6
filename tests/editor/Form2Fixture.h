#pragma once

#include "ProgramRecorder.h"
#include "TestHost.h"

#include "app/LookupRun.h"
#include "editor/Form2.h"
#include "host/DatabaseContent.h"
#include "host/RecordingHost.h"

#include <QDateTime>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

// Products Widget, Gadget and gizmo; types New and Renewal; competitor Rival Co; contacts P, Q,
// R and S with sales records of the stages Prospect, Proposal, Prospect, none, "Closed/Won".
host::DatabaseContent editorContent();

// The texts below a panel's list.
namespace explanation {
inline const QString AnyItem = QStringLiteral(
    "Contacts with Sales/Opportunities for AT LEAST ONE of the selected items will be included.");
inline const QString AllItems = QStringLiteral(
    "Contacts with Sales/Opportunities for ALL of the selected items will be included.");
inline const QString SecondFilters = QStringLiteral(
    "The 2nd condition filters the Sales/Opportunities meeting the first condition.");
} // namespace explanation

// Writes the settings keys "Cond0" and "Cond1" (a null text leaves a key out).
void storeFieldSettings(const QString& cond0, const QString& cond1);

// The condition editor against a real stand-in host in a temporary folder, attached as the main
// dialog leaves the program when Conditions... is clicked; message boxes are recorded and
// answered OK, the clock stands still. init() and cleanup() run around each test.
class Form2Fixture {
public:
    // 10 February 2024, 14:05:09.
    static const QDateTime DefaultNow;

    void init();
    void cleanup();

    // A running host with `content`, and a lookup run attached to it with its database loaded,
    // as the start-up leaves it for the main dialog.
    void attach(const host::DatabaseContent& content = editorContent());

    // A new editor, loaded and (unless `shown` is false) shown as Conditions... shows it,
    // without its modal loop. An editor still open is closed first.
    editor::Form2& open(bool shown = true);
    editor::Form2& form() const { return *m_form; }
    void activate() const;

    template <typename Widget = QWidget>
    Widget* control(const QString& name) const
    {
        auto* widget = m_form->findChild<Widget*>(name);
        if (widget == nullptr)
            throw std::runtime_error("no control " + name.toStdString());
        return widget;
    }

    // The user's acts: a click on a control; a field picked from the drop-down of `slot`'s
    // field box; a click on a list entry (with Ctrl to add it to the selection).
    void click(const QString& name) const;
    void chooseField(int slot, const QString& field) const;
    void clickEntry(int slot, const QString& text,
                    Qt::KeyboardModifiers modifiers = Qt::ControlModifier) const;
    void selectEntries(int slot, const QStringList& texts) const;

    QStringList entries(int slot) const;
    QStringList selectedEntries(int slot) const;
    QString fieldShown(int slot) const;

    void setNow(const QDateTime& now);
    const QList<ui::MessageBoxRequest>& boxes() const { return m_program->boxes(); }
    host::CallLog calls() const { return m_recording->calls(); }
    void clearCalls() const { m_recording->clear(); }

private:
    std::optional<TestHost> m_host;
    std::optional<ProgramRecorder> m_program;
    std::shared_ptr<host::RecordingHost> m_recording;
    std::optional<app::LookupRun> m_run;
    std::unique_ptr<editor::Form2> m_form;
};

/*
 * Builds and tears down the surroundings of one condition editor: settings, the global condition
 * set, clock, host, lookup run and form. A test calls init(), may then fill the settings or the
 * condition set, and goes on with attach() and open(); its acts on the form pass through
 * editorUser. open() builds the form on the run that attach() made, so attach() has to come first.
 */
#include "Form2Fixture.h"

#include "EditorUser.h"

#include "app/Clock.h"
#include "app/HostObjects.h"
#include "conditions/ConditionSet.h"

#include <QApplication>
#include <QComboBox>
#include <QSettings>
#include <QtTest>

#include <string>

using namespace sample;

const QDateTime Form2Fixture::DefaultNow(QDate(2024, 2, 10), QTime(14, 5, 9));

host::DatabaseContent editorContent()
{
    host::DatabaseContent content = contentWith({P, Q, R, S});
    content.products = {"Widget", "Gadget", "gizmo"};
    content.types = {"New", "Renewal"};
    content.competitors = {"Rival Co"};
    content.sales = {
        sale("SALE00000001", P).product("Widget").type("New").stage("Prospect"),
        sale("SALE00000002", Q).product("Gadget").type("Renewal").stage("Proposal"),
        sale("SALE00000003", P).product("Gadget").stage("Prospect"),
        sale("SALE00000004", R).product("Widget"),
        sale("SALE00000005", S).stage("Closed/Won"),
    };
    return content;
}

void storeFieldSettings(const QString& cond0, const QString& cond1)
{
    QSettings settings(QStringLiteral("Orvalen"), QStringLiteral("Orvalen"));
    // Null and empty differ here: an empty text is written as the key's value.
    if (!cond0.isNull())
        settings.setValue(QStringLiteral("Settings/Cond0"), cond0);
    if (!cond1.isNull())
        settings.setValue(QStringLiteral("Settings/Cond1"), cond1);
    settings.sync();
}

void Form2Fixture::init()
{
    QApplication::setQuitOnLastWindowClosed(false);
    conditions::resetConditionSet();
    QSettings(QStringLiteral("Orvalen"), QStringLiteral("Orvalen")).clear();
    m_program.emplace();
    setNow(DefaultNow);
}

void Form2Fixture::cleanup()
{
    // The form was built on the run, so it goes before it; the recorder wraps the host's
    // connector, so the host goes last.
    m_form.reset();
    m_run.reset();
    app::setHostConnector(nullptr);
    app::Clock::set({});
    m_recording.reset();
    m_program.reset();
    conditions::resetConditionSet();
    m_host.reset();
}

void Form2Fixture::attach(const host::DatabaseContent& content)
{
    m_host.emplace(content);
    m_recording = std::make_shared<host::RecordingHost>(m_host->connector());
    app::setHostConnector(m_recording);
    m_run.emplace();
    if (!m_run->attach())
        throw std::runtime_error("the host has no database open");
    // No lookup is saved: the editor never reads it.
    m_run->load([] { return std::string(); });
    // Drops the calls made by attaching and loading, so that calls() starts with the editor's own.
    m_recording->clear();
}

editor::Form2& Form2Fixture::open(bool shown)
{
    // Destroys the old form before the new one is built; the assignment alone would build the new
    // one first.
    m_form.reset();
    m_form = std::make_unique<editor::Form2>(*m_run);
    m_form->Form_Load();
    if (shown)
        m_form->show();
    return *m_form;
}

void Form2Fixture::activate() const
{
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void Form2Fixture::click(const QString& name) const
{
    editorUser::click(*m_form, name);
}

void Form2Fixture::chooseField(int slot, const QString& field) const
{
    editorUser::chooseField(*m_form, slot, field);
}

void Form2Fixture::clickEntry(int slot, const QString& text,
                              Qt::KeyboardModifiers modifiers) const
{
    editorUser::clickEntry(*m_form, slot, text, modifiers);
}

void Form2Fixture::selectEntries(int slot, const QStringList& texts) const
{
    // The clicks carry Ctrl by default, so they add up; a text already selected would be taken out
    // again.
    for (const auto& text : texts)
        clickEntry(slot, text);
}

QStringList Form2Fixture::entries(int slot) const
{
    return editorUser::entries(*m_form, slot);
}

QStringList Form2Fixture::selectedEntries(int slot) const
{
    return editorUser::selectedEntries(*m_form, slot);
}

QString Form2Fixture::fieldShown(int slot) const
{
    return control<QComboBox>(QStringLiteral("cmbMain%1").arg(slot))->currentText();
}

void Form2Fixture::setNow(const QDateTime& now)
{
    // The lambda holds a copy of the time, so the clock stands still until the next setNow().
    app::Clock::set([now] { return now; });
}

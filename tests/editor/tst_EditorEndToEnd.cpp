#include "EditorUser.h"
#include "Form2Fixture.h"

#include "ProgramRecorder.h"
#include "TestHost.h"
#include "TestMain.h"

#include "app/HostObjects.h"
#include "app/SavedLookupFile.h"
#include "conditions/ConditionSet.h"
#include "editor/Form2.h"
#include "startup/Main.h"
#include "startup/SingleInstance.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include <functional>

using namespace sample;

// The program as started, its main dialog opening the real condition editor.
class TestEditorEndToEnd : public QObject {
    Q_OBJECT

    std::optional<TestHost> m_host;
    std::optional<ProgramRecorder> m_program;
    QTemporaryDir m_lookupFolder;
    startup::StartedProgram m_started;
    // The main dialog.
    lookup::Form1* m_form = nullptr;

    // The host running with `content` and `currentLookup` (all contacts when empty); the program
    // started as a user starts it.
    void start(const host::DatabaseContent& content, const Ids& currentLookup = {})
    {
        m_host.emplace(content);
        if (!currentLookup.empty())
            m_host->setLookup(currentLookup);
        app::setHostConnector(m_host->connector());
        startup::SingleInstance instance;
        m_started = startup::Main(instance);
        m_form = m_started.form.get();
        QVERIFY(m_form != nullptr);
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
    }

    QWidget* control(const QString& name) const { return m_form->findChild<QWidget*>(name); }

    // Clicks Conditions... and, once the editor is up in its modal loop, does `acts` in it.
    // Gives what was seen of the editor; fails should the editor not come up or not close.
    void useEditor(const std::function<void(editor::Form2&)>& acts)
    {
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            auto* editor = qobject_cast<editor::Form2*>(QApplication::activeModalWidget());
            if (editor == nullptr)
                return;
            seen = true;
            acts(*editor);
            if (editor->isVisible())
                editor->reject();
        });
        QTest::mouseClick(control(QStringLiteral("cmdConditions")), Qt::LeftButton);
        QVERIFY(seen);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

private slots:
    void init()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        m_program.emplace();
        conditions::resetConditionSet();
        QSettings(QStringLiteral("Orvalen"), QStringLiteral("Orvalen")).clear();
        app::SavedLookupFile::setFolder(m_lookupFolder.path());
    }

    void cleanup()
    {
        m_form = nullptr;
        m_started.form.reset();
        m_program.reset();
        m_started.run.reset();
        app::setHostConnector(nullptr);
        app::SavedLookupFile::setFolder({});
        conditions::resetConditionSet();
        m_host.reset();
    }

    // Conditions... opens a new editor each time, modal over the main dialog and centred; OK
    // becomes usable once a Done has stored a first condition, and stays so through a Cancel.
    void conditionsButtonOpensTheEditor()
    {
        start(editorContent());
        QTest::mouseClick(control(QStringLiteral("Label1_1")), Qt::LeftButton);
        auto* ok = control(QStringLiteral("cmdOK"));
        QList<editor::Form2*> editors;
        const auto look = [&](editor::Form2& editor) {
            editors << &editor;
            QVERIFY(editor.isModal());
            QCOMPARE(editor.parentWidget(), m_form);
            const QPoint offCentre =
                editor.frameGeometry().center() - editor.screen()->availableGeometry().center();
            QVERIFY(offCentre.manhattanLength() <= 1);
        };

        useEditor([&](editor::Form2& editor) { look(editor); });
        QVERIFY(!ok->isEnabled());
        useEditor([&](editor::Form2& editor) {
            look(editor);
            editorUser::clickEntry(editor, 0, QStringLiteral("Widget"));
            editorUser::click(editor, QStringLiteral("cmdDone"));
        });
        QVERIFY(ok->isEnabled());
        QCOMPARE(conditions::conditionSet().strCondItems[0], std::vector<std::string>{"Widget"});
        useEditor([&](editor::Form2& editor) {
            look(editor);
            // The new editor restored the condition.
            QCOMPARE(editorUser::selectedEntries(editor, 0), QStringList{"Widget"});
            editorUser::click(editor, QStringLiteral("cmdCancel"));
        });
        QVERIFY(ok->isEnabled());
        QCOMPARE(editors.size(), 3);
        QVERIFY(m_program->ends().isEmpty());
    }

    void lookupThroughTheEditor_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<Ids>("expected");
        // Records: P Widget and Gadget, Q Gadget, R Widget, S none; current lookup S, Q.
        QTest::newRow("replace") << "Label4_0" << Ids{P};
        QTest::newRow("add") << "Label4_1" << Ids{P, Q, S};
        QTest::newRow("narrow") << "Label4_2" << Ids{};
    }

    // From the main dialog through Conditions..., Done and OK to the host's new view: the
    // contacts with records of both products, combined with the lookup current at start.
    void lookupThroughTheEditor()
    {
        QFETCH(QString, mode);
        QFETCH(Ids, expected);
        start(editorContent(), {S, Q});
        QTest::mouseClick(control(QStringLiteral("Label1_1")), Qt::LeftButton);
        QTest::mouseClick(control(mode), Qt::LeftButton);
        useEditor([](editor::Form2& editor) {
            editorUser::clickEntry(editor, 0, QStringLiteral("Widget"));
            editorUser::clickEntry(editor, 0, QStringLiteral("Gadget"));
            editorUser::click(editor, QStringLiteral("lblAnd0"));
            editorUser::click(editor, QStringLiteral("cmdDone"));
        });
        QTest::mouseClick(control(QStringLiteral("cmdOK")), Qt::LeftButton);

        QCOMPARE(m_program->ends(), QList<int>{0});
        const auto state = m_host->state();
        if (expected.empty()) {
            QVERIFY(state.views.empty());
            QCOMPARE(m_program->boxes().size(), 1);
            QCOMPARE(m_program->boxes()[0].text,
                     QStringLiteral("No records were found that match the specified criteria."));
        } else {
            QCOMPARE(state.views.size(), std::size_t(1));
            QCOMPARE(state.views[0].contacts, expected);
            QCOMPARE(state.views[0].activeTab,
                     std::optional<std::string>("Sales/Opportunities"));
        }
        QCOMPARE(QSettings(QStringLiteral("Orvalen"), QStringLiteral("Orvalen"))
                     .value(QStringLiteral("Settings/Cond0"))
                     .toString(),
                 QStringLiteral("Products"));
    }
};

ORVALEN_TEST_GUI_MAIN(TestEditorEndToEnd)
#include "tst_EditorEndToEnd.moc"
